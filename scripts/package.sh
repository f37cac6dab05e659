#!/usr/bin/env bash
# Sets up and builds (setup.sh), then makes the Debian package
# build/quorvex_<version>_<arch>.deb with CPack.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cd build
cpack -G DEB >cpack.log || { cat cpack.log >&2; exit 1; }
ls -1 "$PWD"/quorvex_*.deb
