#!/usr/bin/env bash
# Installs the build into a fresh prefix, as a user's `cmake --install` would.
#   install_into_prefix.sh BUILD_FOLDER PREFIX
set -euo pipefail
build="$1" prefix="$2"
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
