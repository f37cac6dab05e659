#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs (only those missing),
# then configures and builds into build/.  Used by run.sh and test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure_packages.sh scripts/packages.txt

build_type="${QUORVEX_BUILD_TYPE:-RelWithDebInfo}"
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DQUORVEX_WERROR="$werror" >/dev/null
cmake --build build "$@"
