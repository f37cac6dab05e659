#!/usr/bin/env bash
# The zip for Windows users, made from a cross build and checked: what it
# holds, and that the program unpacked from it runs under wine from another
# working directory, where the real link box finds none attached and says so
# in Windows' terms.
#   scripts/windows_zip_check.sh WINE BUILD-FOLDER
# WINEPREFIX must name the wine prefix to use.
set -euo pipefail
cd "$(dirname "$0")/.."
wine=$1
build=$2
failures=0
fail() { echo "windows zip check: FAILED: $*" >&2; failures=$((failures + 1)); }

(cd "$build" && cpack -G ZIP >/dev/null)
zip=$(realpath "$build"/quorvex-*-windows-x64.zip)
top=$(basename "$zip" .zip)
listing=$(cmake -E tar tf "$zip")
for entry in bin/quorvex-cli.exe bin/quorvex.exe share/quorvex/language.ini share/quorvex/Halviklogo.png \
             share/quorvex/res/{Chinese,English,Exit,ExportData,ImportData,Restore}.bmp \
             share/quorvex/help/help_en.html share/quorvex/help/help_zh.html; do
  grep -qx "$top/$entry" <<<"$listing" || fail "the zip lacks $entry"
done
# Nothing of the build beside them: no tests, no libraries, no wine prefix.
extra=$(grep -v -e '/$' <<<"$listing" | grep -v -E "^$top/(bin/quorvex(-cli)?\.exe|share/quorvex/(language\.ini|Halviklogo\.png|res/[A-Za-z]+\.bmp|help/help_[a-z]+\.html))$" || true)
[ -z "$extra" ] || fail "the zip holds more than the program and its data: $extra"
echo "ok: the zip holds the programs, language.ini and the pictures"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
(cd "$unpacked" && cmake -E tar xf "$zip")
exe="$unpacked/$top/bin/quorvex-cli.exe"
elsewhere="$unpacked/elsewhere"
mkdir -p "$elsewhere"
run() { (cd "$elsewhere" && "$wine" "$exe" "$@" 2>"$unpacked/err" </dev/null | tr -d '\r'; exit "${PIPESTATUS[0]}"); }

# Its data from beside it, whatever the working directory.
code=0
out=$(run --simulate 2 read) || code=$?
[ "$code" -eq 0 ] || fail "read from the zip: exit $code: $(cat "$unpacked/err")"
grep -q "Brake Force" <<<"$out" || fail "read from the zip: no parameter texts"
echo "ok: the unpacked program reads its language file from beside it"

# The real link box: none is attached here.
for command in list info; do
  code=0
  out=$(run "$command") || code=$?
  err=$(tr -d '\r' <"$unpacked/err")
  [ "$code" -eq 3 ] || fail "$command without a box: exit $code, not 3: $err"
  grep -q "No link box is attached" <<<"$err" || fail "$command without a box: $err"
  grep -qi -e udev -e sudo <<<"$out$err" && fail "$command names udev or sudo: $err"
done
run udev-rule >/dev/null || fail "udev-rule: exit $?"
grep -q "is for Linux" "$unpacked/err" || fail "udev-rule does not say it is for Linux"
echo "ok: without a box the real link says so, in Windows' terms"

if ((failures)); then
  echo "windows zip check: $failures failure(s)" >&2
  exit 1
fi
echo "windows zip check: all passed"
