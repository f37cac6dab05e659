#!/usr/bin/env bash
# Sets up, builds everything and runs every test through CTest, headless.
# --sanitize: the same in build-asan/, built with AddressSanitizer and
# UndefinedBehaviorSanitizer, where any report fails its test.  Other
# arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=build
if [ "${1:-}" = "--sanitize" ]; then
  shift
  build_dir=build-asan
  QUORVEX_SANITIZE=ON QUORVEX_BUILD_DIR="$build_dir" scripts/setup.sh
  source scripts/sanitizer_env.sh
else
  QUORVEX_SANITIZE=OFF QUORVEX_BUILD_DIR="$build_dir" scripts/setup.sh
fi
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" "$@"
