#!/usr/bin/env bash
# quorvex-cli.exe under wine against the simulated box: read, write, export,
# import and flash as on Linux (the same output as the Linux build when it is
# given), the backup in %LOCALAPPDATA%, an export that replaces an existing
# file, and a file name with non-ASCII characters.
#   scripts/windows_cli_check.sh WINE QUORVEX-CLI.EXE WORK-FOLDER [LINUX-QUORVEX-CLI]
# WINEPREFIX must name the wine prefix to use.  WORK-FOLDER, relative to
# the repository root, is made afresh: both builds name its files by the
# same relative paths.
set -euo pipefail
cd "$(dirname "$0")/.."
wine=$1
exe=$(realpath "$2")
work=$3
linux=${4:-}
if [ -n "$linux" ] && [ -x "$linux" ]; then linux=$(realpath "$linux"); else linux=""; fi
case $work in /*|*..*) echo "WORK-FOLDER must lie inside the repository" >&2; exit 2 ;; esac
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() { echo "windows cli check: FAILED: $*" >&2; failures=$((failures + 1)); }

# Runs the Windows program with the repository root as working directory
# (it holds language.ini); output without the console's carriage returns.
win() { "$wine" "$exe" "$@" 2>"$work/err" | tr -d '\r'; return "${PIPESTATUS[0]}"; }
# The Linux build keeps a simulator state of its own (@STATE@ in the arguments).
lin() { "$linux" "${@//@STATE@/$work/state-lin.json}" 2>/dev/null; }
# Runs one command on both builds and compares their standard output;
# @STATE@ names each build's own simulator state.
same() {
  local name=$1; shift
  local code=0
  win "${@//@STATE@/$work/state-win.json}" >"$work/$name.win" || code=$?
  if [ "$code" -ne 0 ]; then fail "$name: exit $code: $(tr -d '\r' <"$work/err")"; return; fi
  if [ -n "$linux" ]; then
    lin "$@" >"$work/$name.lin" || true
    cmp -s "$work/$name.win" "$work/$name.lin" || { fail "$name: output differs from Linux";
      diff "$work/$name.lin" "$work/$name.win" | head -20 >&2 || true; }
  fi
  echo "ok: $name"
}

# read, in both languages
same read --simulate 2 read
same read_zh --simulate 2 --lang zh read
grep -q "ESC kind 2 (car)" "$work/read.win" || fail "read: no ESC kind line"

# write, kept in a simulator state between runs; the same state on Linux
state_w="$work/state-win.json"
same write --simulate 2 --sim-state @STATE@ write brakeitems=2
same read_after_write --simulate 2 --sim-state @STATE@ read
grep -q "Brake Force" "$work/read_after_write.win" || fail "read after write: no brake line"
cmp -s "$work/read.win" "$work/read_after_write.win" && fail "write: the read-back did not change"

# export, then a second export onto the existing file after a change
cfg_w="$work/esc.cfg"
same export --simulate 2 export "$cfg_w"
first=$(od -An -tx1 "$work/esc.cfg" | tr -d ' \n')
first_inode=$(stat -c %i "$work/esc.cfg")
[ "$(stat -c %s "$work/esc.cfg")" -eq 15 ] || fail "export: not 15 bytes"
win --simulate 2 --sim-state "$state_w" export "$cfg_w" >/dev/null || fail "second export: $(cat "$work/err")"
second=$(od -An -tx1 "$work/esc.cfg" | tr -d ' \n')
[ "$first" != "$second" ] || fail "second export: the existing file was not replaced"
# Replaced by a rename, not rewritten in place: a new file took the name.
[ "$(stat -c %i "$work/esc.cfg")" != "$first_inode" ] ||
  fail "second export: the file was rewritten in place, not replaced"
[ "$(stat -c %s "$work/esc.cfg")" -eq 15 ] || fail "second export: not 15 bytes"
ls "$work" | grep -q '\.tmp-' && fail "export: a temporary file was left behind"
# A read-only file stays as it is.
chmod a-w "$work/esc.cfg"
"$wine" cmd /c attrib +r "$cfg_w" >/dev/null 2>&1 || true
if win --simulate 2 export "$cfg_w" >/dev/null; then fail "export over a read-only file succeeded"; fi
[ "$(od -An -tx1 "$work/esc.cfg" | tr -d ' \n')" = "$second" ] || fail "read-only file changed"
echo "ok: export replaces an existing file, and leaves a read-only one alone"

# import: the changes shown, then sent
same import --simulate 2 import "$cfg_w"
grep -q "Brake" "$work/import.win" || fail "import: the brake change is not shown"
same import_send --simulate 2 import "$cfg_w" --send

# a file name with Chinese characters, out and back in
name_w="$work/参数.cfg"
win --simulate 2 export "$name_w" >/dev/null || fail "export to a Chinese name: $(cat "$work/err")"
[ -f "$work/参数.cfg" ] || fail "export to a Chinese name: no such file on disk"
win --simulate 2 import "$name_w" >/dev/null || fail "import from a Chinese name: $(cat "$work/err")"
echo "ok: non-ASCII file name"

# flash: the backup goes to %LOCALAPPDATA%\quorvex\backups
head -c 2000 /dev/urandom >"$work/fw.bin"  # bytes without a pattern, as an image's are
fw_w="$work/fw.bin"
backups=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/quorvex/backups/*.json' 2>/dev/null | wc -l)
win --simulate 2 flash --yes "$fw_w" >"$work/flash.win" || fail "flash: $(cat "$work/err")"
after=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/quorvex/backups/*.json' 2>/dev/null | wc -l)
[ "$after" -eq $((backups + 1)) ] || fail "flash: no new backup under %LOCALAPPDATA%\\quorvex\\backups"
grep -qi "AppData.Local.quorvex.backups" "$work/err" "$work/flash.win" ||
  fail "flash: the backup's path is not printed"
echo "ok: flash with its backup under %LOCALAPPDATA%"

if ((failures)); then
  echo "windows cli check: $failures failure(s)" >&2
  exit 1
fi
echo "windows cli check: all passed"
