#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs (only those missing),
# then configures and builds into build/.  Used by run.sh and test.sh.
# QUORVEX_SANITIZE=ON builds with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ instead (QUORVEX_BUILD_DIR overrides either folder).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure_packages.sh scripts/packages.txt

sanitize="${QUORVEX_SANITIZE:-OFF}"
default_dir=build
[ "$sanitize" = "ON" ] && default_dir=build-asan
build_dir="${QUORVEX_BUILD_DIR:-$default_dir}"
# Sanitized code builds unoptimised: several times faster to compile, and
# every access is still checked.
default_type=RelWithDebInfo
[ "$sanitize" = "ON" ] && default_type=Debug
build_type="${QUORVEX_BUILD_TYPE:-$default_type}"
# Warnings fail CI's plain build, which compiles every file; the sanitized
# build is there for the sanitizers' reports and leaves warnings to it.
werror=OFF
[ "${CI:-}" = "true" ] && [ "$sanitize" != "ON" ] && werror=ON
# The benchmarks measure the plain build; the sanitized one leaves them out.
bench=ON
[ "$sanitize" = "ON" ] && bench=OFF
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DQUORVEX_WERROR="$werror" \
  -DQUORVEX_SANITIZE="$sanitize" -DQUORVEX_BUILD_BENCH="$bench" \
  -DCMAKE_CXX_COMPILER_LAUNCHER="$PWD/scripts/cached_compile.sh" >/dev/null
# One compile job per core: sanitized compiles are large.
cmake --build "$build_dir" -j "$(nproc)" "$@"
