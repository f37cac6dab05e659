#!/usr/bin/env bash
# The Windows installer, run silently under wine in a wine prefix made for it
# alone (removed afterwards), as a user without administrator rights:
#  - an older version installed, user data made by its quorvex-cli.exe
#    (the language copy, a history entry, a saved set, an update backup);
#  - this version installed over it: every file of the build in place, the
#    older version's leftovers gone, the Start-menu entry and the uninstall
#    key with its values, the program finds its language file;
#  - while its program runs, the installer and the uninstaller refuse
#    (exit code 2) and leave it as it is;
#  - uninstalled silently: the install folder, the entry and the key gone,
#    the user data as it was;
#  - not installed into a folder named with /D where an unpacked zip's
#    program runs; into it once that is gone, a file of the user's put into
#    it, uninstalled through the key's UninstallString: only that file and
#    its folders are left.
#   scripts/windows_installer_check.sh WINE BUILD-FOLDER
# BUILD-FOLDER holds quorvex-setup-VERSION.exe and installer-stage/, the
# files it installs (the target installer makes both), and the zip.
set -euo pipefail
cd "$(dirname "$0")/.."
wine=$1
build=$(realpath "$2")
failures=0
fail() { echo "windows installer check: FAILED: $*" >&2; failures=$((failures + 1)); }
# "ok" for a step only when it added no failure.
step_start=0
step() { ((failures > step_start)) || echo "ok: $*"; step_start=$failures; }

setup=$(ls "$build"/quorvex-setup-*.exe)
version=$(basename "$setup" .exe)
version=${version#quorvex-setup-}
stage="$build/installer-stage"
[ -f "$stage/bin/quorvex-cli.exe" ] || { echo "no $stage: build the target installer first" >&2; exit 2; }
[ -f "$stage/bin/quorvex.exe" ] || fail "the installer holds no window, bin/quorvex.exe"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvex'

work="$build/installer-check"
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
cleanup
trap cleanup EXIT
mkdir -p "$work/elsewhere"
# Not a persistent server: once only wine's own services are left it ends,
# so that `wineserver -w` waits for an uninstaller that started a copy of
# itself and returned.
"$wine" wineboot --init >/dev/null 2>&1 </dev/null
settle() { wineserver -w; }
settle

w() { "$wine" "$@" 2>>"$work/err" </dev/null | tr -d '\r'; return "${PIPESTATUS[0]}"; }
unix_path() { w winepath -u "$1"; }
win_env() { w cmd /c echo "%$1%"; }
appdata=$(unix_path "$(win_env APPDATA)")
localappdata=$(unix_path "$(win_env LOCALAPPDATA)")
default_folder="$localappdata/Programs/Quorvex"
shortcut="$appdata/Microsoft/Windows/Start Menu/Programs/Quorvex.lnk"

# The values of the uninstall key as NAME=VALUE lines; fails when there is no key.
key_values() {
  local out
  out=$(w reg query "$key") || return 1
  sed -n -E 's/^ +([A-Za-z]+) +REG_[A-Z_]+ +(.*)$/\1=\2/p' <<<"$out"
}
key_value() { sed -n "s/^$1=//p" <<<"$2"; }
# Every file under a folder with its checksum, for a before-and-after.
snapshot() { [ ! -d "$1" ] || (cd "$1" && find . -type f -print0 | sort -z | xargs -0 -r sha256sum); }
# The CLI of an installation, from another working directory.
installed_cli() {
  (cd "$work/elsewhere" && "$wine" "$1/bin/quorvex-cli.exe" "${@:2}" 2>"$work/cli-err" </dev/null | tr -d '\r'
   exit "${PIPESTATUS[0]}")
}
# Compares an installation with the build's files: each there, the same bytes.
check_files() {
  local folder=$1 file
  while IFS= read -r -d '' file; do
    file=${file#./}
    if [ ! -f "$folder/$file" ]; then
      fail "$2: $file is not installed"
    elif ! cmp -s "$stage/$file" "$folder/$file"; then
      fail "$2: $file differs from the build's"
    fi
  done < <(cd "$stage" && find . -type f -print0)
  [ -f "$folder/uninstall.exe" ] || fail "$2: no uninstall.exe"
}
check_key() {
  local values folder_win=$2 value
  values=$(key_values) || { fail "$1: no uninstall key $key"; return; }
  [ "$(key_value DisplayName "$values")" = "Quorvex" ] || fail "$1: DisplayName: $values"
  [ "$(key_value DisplayVersion "$values")" = "$version" ] || fail "$1: DisplayVersion is not $version"
  [ -n "$(key_value Publisher "$values")" ] || fail "$1: no Publisher"
  value=$(key_value EstimatedSize "$values")
  [[ $value =~ ^0x[0-9a-f]+$ ]] && ((value > 0)) || fail "$1: EstimatedSize is '$value'"
  [ "$(key_value InstallLocation "$values")" = "$folder_win" ] ||
    fail "$1: InstallLocation is '$(key_value InstallLocation "$values")', not '$folder_win'"
  [ "$(key_value UninstallString "$values")" = "\"$folder_win\\uninstall.exe\"" ] ||
    fail "$1: UninstallString is '$(key_value UninstallString "$values")'"
}
# The entry starts the window.
check_shortcut() {
  if [ ! -f "$shortcut" ]; then
    fail "$1: no Start-menu entry $shortcut"
  elif ! iconv -f UTF-16LE -t UTF-8 <"$shortcut" 2>/dev/null | tr -d '\0' | grep -q -F "$2\\bin\\quorvex.exe" &&
       ! tr -d '\0' <"$shortcut" | grep -a -q -F "$2\\bin\\quorvex.exe"; then
    fail "$1: the Start-menu entry does not start $2\\bin\\quorvex.exe"
  fi
}
check_gone() {
  [ ! -e "$1" ] || fail "$2: $1 is left: $(cd "$1" && find . | head -20 | tr '\n' ' ')"
  [ ! -e "$shortcut" ] || fail "$2: the Start-menu entry is left"
  key_values >/dev/null 2>&1 && fail "$2: the uninstall key is left"
  true
}

# The installer and the zip hold the same files.
zip=$(ls "$build"/quorvex-*-windows-x64.zip)
zip_files=$(cmake -E tar tf "$zip" | grep -v '/$' | sed 's|^[^/]*/||' | sort)
stage_files=$(cd "$stage" && find . -type f | sed 's|^\./||' | sort)
[ "$zip_files" = "$stage_files" ] ||
  fail "the zip and the installer hold different files: $(diff <(echo "$zip_files") <(echo "$stage_files") | grep '^[<>]' | tr '\n' ' ')"

# An older version to upgrade from: the same files and one it no longer has.
old_stage="$work/old-stage"
cp -r "$stage" "$old_stage"
echo "retired" >"$old_stage/share/quorvex/res/Retired.bmp"
old_version=0.0.1
cmake -DSTAGE="$old_stage" -DOUTPUT="$work/quorvex-setup-$old_version.exe" -DVERSION=$old_version \
  -DPUBLISHER="Tarnwell Electronics" -DMAKENSIS="$(command -v makensis)" \
  -DSCRIPT="$PWD/packaging/windows/quorvex.nsi" -P cmake/make_windows_installer.cmake >/dev/null

# A folder of the user's choice, for /D=.
chosen_win='C:\Tools Q\Quorvex'
chosen=$(unix_path "$chosen_win")
# /D= takes the rest of the command line as it is, unquoted: the words of
# the folder go as arguments of their own, which wine joins with blanks.
read -r -a chosen_words <<<"$chosen_win"
install_chosen() { w "$setup" /S "/D=${chosen_words[0]}" "${chosen_words[@]:1}"; }

# 1. The older version, silently, into the per-user default folder.
w "$work/quorvex-setup-$old_version.exe" /S || fail "the older installer: exit $?"
settle
[ -f "$default_folder/share/quorvex/res/Retired.bmp" ] || fail "the older version is not installed in $default_folder"

# The user's data, made by the installed program.
out=$(installed_cli "$default_folder" --simulate 2 read) || fail "read: exit $?: $(cat "$work/cli-err")"
grep -q "Brake Force" <<<"$out" || fail "read from the installation: no parameter texts"
installed_cli "$default_folder" --simulate 2 write brake=2 >/dev/null || fail "write: $(cat "$work/cli-err")"
installed_cli "$default_folder" --simulate 2 save race >/dev/null || fail "save: $(cat "$work/cli-err")"
# A document of its own for the program kept running below.
installed_cli "$default_folder" --simulate 2 read --json >"$work/elsewhere/esc.json" || fail "read --json: $(cat "$work/cli-err")"
head -c 2000 /dev/urandom >"$work/elsewhere/fw.bin"
installed_cli "$default_folder" --simulate 2 flash --yes fw.bin >/dev/null || fail "flash: $(cat "$work/cli-err")"
for made in "$appdata/quorvex/language.ini" "$localappdata/quorvex/sets/race.json"; do
  [ -f "$made" ] || fail "the program made no $made"
done
for folder in history backups; do
  [ -n "$(ls -A "$localappdata/quorvex/$folder" 2>/dev/null)" ] || fail "the program wrote nothing to $folder"
done
user_data() { snapshot "$appdata/quorvex"; snapshot "$localappdata/quorvex"; }
before=$(user_data)

# 2. This version over it, silently, where the older one is.
w "$setup" /S || fail "the installer over the older version: exit $?"
settle
default_win=$(w winepath -w "$default_folder")
check_files "$default_folder" "the upgrade"
[ ! -e "$default_folder/share/quorvex/res/Retired.bmp" ] || fail "the upgrade left the older version's Retired.bmp"
check_key "the upgrade" "$default_win"
check_shortcut "the upgrade" "$default_win"
out=$(installed_cli "$default_folder" --simulate 2 read) || fail "read after the upgrade: exit $?: $(cat "$work/cli-err")"
grep -q "Brake Force" <<<"$out" || fail "read after the upgrade: no parameter texts"
[ "$(user_data)" = "$before" ] || fail "the upgrade changed the user's data"
step "installed over an older version, files, entry and key in place, the program runs"

# 3. While a program of the installation runs, neither the installer nor
# the uninstaller touches it: silently they end with code 2.
# Starts FOLDER's quorvex-cli.exe waiting for the next ESC, ready once it
# has done the first; stop_running ends it.  exec: the job's process is the
# program's, for the kill.
start_running() {
  rm -f "$work/running.out"
  (cd "$work/elsewhere" && exec "$wine" "$1/bin/quorvex-cli.exe" --simulate 2 write --from esc.json \
     --each >"$work/running.out" 2>"$work/running.err" </dev/null) &
  running=$!
  for _ in $(seq 600); do
    grep -q "ESC 1:" "$work/running.out" 2>/dev/null && break
    kill -0 "$running" 2>/dev/null || break
    sleep 0.2
  done
  grep -q "ESC 1:" "$work/running.out" || fail "the program to keep running did not start: $(cat "$work/running.err")"
}
stop_running() {
  kill "$running" 2>/dev/null || true
  wait "$running" 2>/dev/null || true
  settle
}
start_running "$default_folder"
code=0
w "$setup" /S || code=$?
[ "$code" -eq 2 ] || fail "the installer while the program runs: exit $code, not 2"
# Nor into another folder: the older installation would be removed.
code=0
install_chosen || code=$?
[ "$code" -eq 2 ] || fail "the installer into another folder while the program runs: exit $code, not 2"
[ ! -e "$chosen" ] || fail "the installer into another folder while the program runs installed there"
# _?= runs the uninstaller in place, so that its exit code is seen.
code=0
w "$default_folder/uninstall.exe" /S "_?=$default_win" || code=$?
[ "$code" -eq 2 ] || fail "the uninstaller while the program runs: exit $code, not 2"
stop_running
check_files "$default_folder" "after the refusals"
check_key "after the refusals" "$default_win"
check_shortcut "after the refusals" "$default_win"
step "while the program runs the installer and the uninstaller refuse and change nothing"

# 4. Uninstalled silently: what it installed is gone, the user's data is not.
w "$default_folder/uninstall.exe" /S || fail "the uninstaller: exit $?"
settle
check_gone "$default_folder" "the uninstaller"
[ "$(user_data)" = "$before" ] || fail "the uninstaller changed the user's data: $(diff <(echo "$before") <(user_data) | head -20)"
step "uninstalled, the user's history, sets, backups and language copy kept"

# 5. Into a folder of the user's choice: first one where the zip was
# unpacked and its program runs, which the installer leaves alone; then,
# that folder gone, with a file of the user's put in after the install.
mkdir -p "$chosen"
cp -r "$stage/." "$chosen"
start_running "$chosen"
code=0
install_chosen || code=$?
[ "$code" -eq 2 ] || fail "the installer into a folder whose program runs: exit $code, not 2"
key_values >/dev/null 2>&1 && fail "the installer into a folder whose program runs wrote the uninstall key"
stop_running
[ ! -e "$chosen/uninstall.exe" ] || fail "the installer into a folder whose program runs installed there"
rm -rf "$chosen"
install_chosen || fail "the installer with /D: exit $?"
settle
check_files "$chosen" "/D"
check_key "/D" "$chosen_win"
check_shortcut "/D" "$chosen_win"
out=$(installed_cli "$chosen" --simulate 2 read) || fail "read from $chosen_win: exit $?: $(cat "$work/cli-err")"
grep -q "Brake Force" <<<"$out" || fail "read from $chosen_win: no parameter texts"
echo "mine" >"$chosen/share/quorvex/my-notes.txt"
uninstall=$(key_value UninstallString "$(key_values)")
uninstall=${uninstall//\"/}
w "$(unix_path "$uninstall")" /S || fail "the key's UninstallString: exit $?"
settle
left=$( (cd "$chosen" 2>/dev/null && find . | sort | tr '\n' ' ') || true)
[ -f "$chosen/share/quorvex/my-notes.txt" ] || fail "uninstalling from $chosen_win deleted the user's file"
[ "$left" = ". ./share ./share/quorvex ./share/quorvex/my-notes.txt " ] ||
  fail "uninstalling from $chosen_win left '$left', not only the user's file and its folders"
[ ! -e "$shortcut" ] || fail "uninstalling from $chosen_win left the Start-menu entry"
key_values >/dev/null 2>&1 && fail "uninstalling from $chosen_win left the uninstall key"
[ "$(user_data)" = "$before" ] || fail "uninstalling from $chosen_win changed the user's data"
step "not into a folder whose program runs; installed into $chosen_win and uninstalled there, the user's file kept"

if ((failures)); then
  echo "windows installer check: $failures failure(s)" >&2
  exit 1
fi
echo "windows installer check: all passed"
