#!/usr/bin/env bash
# CI stage: cross-builds the core, the simulator, the real link box's backend
# (SetupAPI and hid.dll), quorvex-cli, the Win32 window quorvex.exe and their tests for 64-bit Windows with
# mingw-w64, then runs the tests and the CLI's file commands against the
# simulated box under wine, makes and checks the zip and the installer
# for Windows users (whose sizes and SHA-256 it prints), and drives the
# Win32 window under wine on a private X server.
# Installs what it needs (Debian 12 packages, only those missing; the fonts
# give the window's tests Arial's and the Chinese captions' faces under wine).
#   scripts/windows_check.sh            build into build-windows/ and check
#   scripts/windows_check.sh --build-only   only the build (the kernel check's wine cases use it)
set -euo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s)

scripts/ensure_packages.sh cmake ninja-build ccache g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev \
  wine64 wine libgtest-dev nlohmann-json3-dev libcli11-dev libhidapi-dev nsis \
  fonts-liberation2 fonts-wqy-microhei
[ "${1:-}" = "--build-only" ] || scripts/ensure_packages.sh xvfb xdotool imagemagick

build=build-windows
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
# -O2: GCC 12's -O3 raises a false -Wrestrict inside libstdc++ here.
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DQUORVEX_BUILD_WINDOW=OFF -DQUORVEX_BUILD_BENCH=OFF -DQUORVEX_WERROR="$werror" \
  -DCMAKE_CXX_COMPILER_LAUNCHER="$PWD/scripts/cached_compile.sh" >/dev/null
cmake --build "$build" -j 2
cmake --build "$build" --target installer
built=$(date +%s)
[ "${1:-}" = "--build-only" ] && exit 0

# A wine of its own, without a display or questions: mono and gecko are
# not wanted, and the prefix lives in the build folder.
export WINEPREFIX="$PWD/$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
wine=$(command -v wine || echo /usr/lib/wine/wine64)
# One server and one set of wine's own services for every start below,
# started apart from any output pipe: a service that inherited ctest's
# pipe would keep ctest waiting after the tests are done.
mkdir -p "$WINEPREFIX"
wineserver -p 60 >/dev/null 2>&1 </dev/null || true  # a running server serves as well
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
if [ -f "$WINEPREFIX/system.reg" ]; then
  "$wine" cmd /c exit >/dev/null 2>&1 </dev/null
else
  "$wine" wineboot --init >/dev/null 2>&1 </dev/null
fi
# The window's tests create windows: wine's null graphics driver gives them
# a desktop without a display.  The desktop takes it at its next start.
if ! grep -q '"Graphics"="null"' "$WINEPREFIX/user.reg" 2>/dev/null; then
  "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1 </dev/null
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  wineserver -p 60 >/dev/null 2>&1 </dev/null || true
  "$wine" cmd /c exit >/dev/null 2>&1 </dev/null
fi

ctest --test-dir "$build" --output-on-failure -j 2 -E '^layers$'

scripts/windows_cli_check.sh "$wine" "$build/cli/quorvex-cli.exe" "$build/cli-check" build/cli/quorvex-cli
scripts/windows_zip_check.sh "$wine" "$build"
zipped=$(date +%s)
scripts/windows_installer_check.sh "$wine" "$build"
installed=$(date +%s)
scripts/windows_window_check.sh "$wine" "$build"
done_at=$(date +%s)
# What a user compares a download with (both are unsigned).
for package in "$build"/quorvex-*-windows-x64.zip "$build"/quorvex-setup-*.exe; do
  echo "$(basename "$package"): $(stat -c %s "$package") bytes, SHA-256 $(sha256sum "$package" | cut -d' ' -f1)"
done
echo "Windows stage: build $((built - started)) s, tests under wine $((zipped - built)) s," \
     "the installer under wine $((installed - zipped)) s, the window under Xvfb $((done_at - installed)) s," \
     "$((done_at - started)) s in all"
