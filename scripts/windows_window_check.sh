#!/usr/bin/env bash
# The Win32 window under wine on a private X server, driven with the pointer
# as a user drives it: Read Setting, Send Setting, Restore Default Data
# (which asks nothing), Export Data and Import Data through the file dialogs, an
# ESC Update against the simulated box with Esc pressed during it (answered
# No), and the language switch.  Every effect is read back from the window
# by window-probe.exe, which sees the window as any other Windows program
# does.  Then for every kind (no ESC, 1 to 5, and 9, which the tool does not
# know) in both languages: a screenshot into BUILD-FOLDER/window-shots/, each
# caption the text language.ini gives it, and no text wider or taller than
# its control.  Prints the window's start-up time and its idle CPU share
# with an ESC connected (figures, not checked).
#   scripts/windows_window_check.sh WINE BUILD-FOLDER
# WINEPREFIX must name the wine prefix to use; its wine server is ended
# first: the window needs one started with the X server's DISPLAY and
# wine's X11 driver.
set -euo pipefail
cd "$(dirname "$0")/.."
wine=$1
build=$(realpath "$2")
exe=$build/winapp/quorvex.exe
probe_exe=$build/tests/window-probe.exe
work=$build/window-check
shots=$build/window-shots
rm -rf "$work" "$shots"
mkdir -p "$work/run" "$shots"
failures=0
fail() { echo "window check: FAILED: $*" >&2; failures=$((failures + 1)); }
note() { echo "window check: $*"; }

# The fonts the window draws its texts in, 15 pixels high at 96 dpi, the
# first of each list that is installed.
latin_faces="Arial,Liberation Sans,Arimo"
chinese_faces="Microsoft YaHei UI,SimSun,WenQuanYi Micro Hei,Noto Sans CJK SC"
text_pixels=15

# A private X server without a window manager: wine places and draws its
# windows itself, its screen coordinates are the X server's, and keys go to
# the window under the pointer.
exec 9< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>"$work/xvfb.log" & echo "$!")
read -r xvfb <&9
read -r -t 30 display <&9 || { echo "window check: Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
exec 9<&-
# The prefix's graphics driver (the window's tests under wine keep it at
# wine's null driver): X11 here, put back at the end.  wine's desktop takes
# the driver when it starts, so the server starts anew after each change.
drivers='HKCU\Software\Wine\Drivers'
graphics=$("$wine" reg query "$drivers" /v Graphics 2>/dev/null </dev/null | tr -d '\r' |
  sed -n 's/.*REG_SZ[[:space:]]*//p' || true)
# Unmanaged windows: wine would let a window manager manage its top-level
# windows, and with none running it waits 2 s on every one it hides (a
# message box closing) for a withdrawal no one confirms, the window's thread
# held meanwhile, its timers with it.  Put back at the end as well.
x11='HKCU\Software\Wine\X11 Driver'
managed=$("$wine" reg query "$x11" /v Managed 2>/dev/null </dev/null | tr -d '\r' |
  sed -n 's/.*REG_SZ[[:space:]]*//p' || true)
restart_server() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  wineserver -p 60 >/dev/null 2>&1 </dev/null || true
}
app=""
cleanup() {
  set +e
  [ -n "$app" ] && kill "$app" 2>/dev/null
  if [ -n "$graphics" ]; then
    "$wine" reg add "$drivers" /v Graphics /d "$graphics" /f >/dev/null 2>&1 </dev/null || true
  else
    "$wine" reg delete "$drivers" /v Graphics /f >/dev/null 2>&1 </dev/null || true
  fi
  if [ -n "$managed" ]; then
    "$wine" reg add "$x11" /v Managed /d "$managed" /f >/dev/null 2>&1 </dev/null || true
  else
    "$wine" reg delete "$x11" /v Managed /f >/dev/null 2>&1 </dev/null || true
  fi
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=:$display
restart_server
"$wine" reg add "$drivers" /v Graphics /d x11 /f >/dev/null 2>&1 </dev/null ||
  { echo "window check: cannot choose wine's X11 driver" >&2; exit 1; }
"$wine" reg add "$x11" /v Managed /d N /f >/dev/null 2>&1 </dev/null ||
  { echo "window check: cannot make wine's windows unmanaged" >&2; exit 1; }
restart_server

# Chinese in the menus, tooltips and boxes: these draw in the system's
# "MS Shell Dlg", which wine gives Tahoma or, without it, Liberation Sans,
# neither with Chinese glyphs.  Windows links its interface fonts to one
# with them; here the two faces are linked to WenQuanYi Micro Hei (Debian's
# fonts-wqy-microhei, which wine finds through fontconfig).
links='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
for face in Tahoma "Liberation Sans"; do
  "$wine" reg add "$links" /v "$face" /t REG_MULTI_SZ /d "wqy-microhei.ttc,WenQuanYi Micro Hei" /f \
    >/dev/null 2>&1 </dev/null || fail "cannot link $face to a face with Chinese glyphs"
done

# The window's data beside its working directory, as the repository holds it:
# the language switch writes its choice into this copy of language.ini.
cp language.ini Halviklogo.png "$work/run/"
cp -r res help "$work/run/"

# ---- looking at the window ------------------------------------------------

listing=$work/listing
list() { "$wine" "$probe_exe" "$@" 2>"$work/probe.err" </dev/null | tr -d '\r' >"$listing" || true; }
# until_seen WHAT COMMAND...: lists the windows until COMMAND holds, at most
# 300 times; a failure names WHAT.
until_seen() {
  local what=$1 i
  shift
  for ((i = 0; i < 300; i++)); do
    list
    if "$@"; then return 0; fi
    sleep 0.1
  done
  fail "$what (the window says \"$(shown_outcome)\"; other windows: $(boxes))"
  return 1
}
# What the strip along the bottom of the main window says, and the titles
# and texts of the other windows shown, for failure messages.
shown_outcome() {
  awk -F'\t' -v top="$main" '$1 == "control" && $3 == top && $5 == "QuorvexOutcomeStrip" { print $12; exit }' "$listing"
}
boxes() {
  awk -F'\t' -v top="$main" '$1 == "window" && $2 != top && $5 != "tooltips_class32" { print $5 " \"" $11 "\"" }' \
    "$listing" | paste -sd',' -
}

main=""  # the main window's handle, as the probe lists it
find_main() {
  main=$(awk -F'\t' '$1 == "control" && $4 == 1020 { print $3; exit }' "$listing")
  [ -n "$main" ]
}
# field ID COLUMN: a column of the main window's control ID (9 enabled,
# 10 visible, 11 text, 12 extra).
field() {
  awk -F'\t' -v top="$main" -v id="$1" -v col="$(($2 + 1))" \
    '$1 == "control" && $3 == top && $4 == id { print $col; exit }' "$listing"
}
text_of() { field "$1" 11; }
selection_of() { field "$1" 12 | sed -n 's/^sel=\(-\{0,1\}[0-9]*\).*/\1/p'; }
progress_of() { field "$1" 12 | sed -n 's/^pos=\([0-9]*\).*/\1/p'; }
# The one question or message box the main window owns: its handle.
box_of_main() {
  awk -F'\t' -v top="$main" '$1 == "window" && $3 == top && $5 == "#32770" { print $2; exit }' "$listing"
}
box_text() {
  awk -F'\t' -v top="$1" '$1 == "control" && $3 == top && $5 == "Static" && $12 != "" { print $12 }' "$listing" |
    paste -sd' '
}

# Clicks: at the middle of a control, of a toolbar button, of a box's button.
click_at() { xdotool mousemove "$1" "$2" click 1; }
middle() {  # LEFT TOP RIGHT BOTTOM
  echo "$((($1 + $3) / 2)) $((($2 + $4) / 2))"
}
control_ready() {  # TOPLEVEL ID: shown and enabled
  awk -F'\t' -v top="$1" -v id="$2" '$1 == "control" && $3 == top && $4 == id && $10 == 1 && $11 == 1 { found = 1 }
    END { exit !found }' "$listing"
}
click_control() {  # TOPLEVEL ID
  local rect
  until_seen "control $2 is not shown or stays grey" control_ready "$1" "$2" || return 1
  rect=$(awk -F'\t' -v top="$1" -v id="$2" \
    '$1 == "control" && $3 == top && $4 == id && $11 == 1 { print $6, $7, $8, $9; exit }' "$listing")
  # shellcheck disable=SC2086
  click_at $(middle $rect)
}
tool_enabled() {  # COMMAND
  awk -F'\t' -v top="$main" -v id="$1" '$1 == "tool" && $3 == top && $4 == id && $9 == 1 { found = 1 }
    END { exit !found }' "$listing"
}
click_tool() {  # COMMAND
  local rect
  until_seen "the toolbar button for command $1 is not there or stays grey" tool_enabled "$1" || return 1
  rect=$(awk -F'\t' -v top="$main" -v id="$1" '$1 == "tool" && $3 == top && $4 == id { print $5, $6, $7, $8; exit }' "$listing")
  # shellcheck disable=SC2086
  click_at $(middle $rect)
}

# The window's texts in a language, from the copy of language.ini it reads.
ini_text() {  # SECTION KEY
  tr -d '\r' <"$work/run/language.ini" | awk -v section="[$1]" -v key="$2" '
    /^\[/ { inside = ($0 == section); next }
    inside && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }'
}

# ---- starting and ending the window ----------------------------------------

starts=0
start_window() {  # ARGS...
  starts=$((starts + 1))
  window_log=$work/window-$starts.log
  (cd "$work/run" && exec "$wine" "$exe" "$@" >"$window_log" 2>&1 </dev/null) &
  app=$!
  main=""
  until_seen "the window did not show (quorvex.exe $*)" find_main || { tail -3 "$window_log" >&2; return 1; }
}
# Ends the window and waits until it is gone: a start while it is still
# listed would only bring it forward.
end_window() {
  local code=0
  [ -n "$app" ] || return 0
  if kill -0 "$app" 2>/dev/null; then
    kill "$app" 2>/dev/null || true
  else
    wait "$app" || code=$?
    fail "the window ended by itself with exit code $code: $(tail -5 "$window_log" | tr '\n' ' ')"
  fi
  wait "$app" 2>/dev/null || true
  app=""
  until_seen "the ended window stays listed" no_main
  main=""
}
no_main() { ! awk -F'\t' -v top="$main" '$1 == "window" && $2 == top { found = 1 } END { exit !found }' "$listing"; }

# ---- the commands, with the pointer ----------------------------------------

esc_read() { [ -n "$(text_of 1016)" ] && [ "$(selection_of 1030)" -ge 0 ] 2>/dev/null; }
selection_is() { [ "$(selection_of "$1")" = "$2" ]; }
main_shows() {  # TEXT: a control of the main window shows a text holding TEXT
  awk -F'\t' -v top="$main" -v want="$1" '$1 == "control" && $3 == top && index($12, want) { found = 1 }
    END { exit !found }' "$listing"
}
over_main() {  # the pointer over the main window, which then takes the keys
  local rect
  rect=$(awk -F'\t' -v top="$main" '$1 == "window" && $2 == top { print $6, $7, $8, $9 }' "$listing")
  # shellcheck disable=SC2086
  xdotool mousemove $(middle $rect)
}
no_box() { [ -z "$(box_of_main)" ]; }
has_box() { [ -n "$(box_of_main)" ]; }
dropdown_open() { awk -F'\t' '$1 == "window" && $5 == "ComboLBox" { found = 1 } END { exit !found }' "$listing"; }

# choose ID INDEX: opens drop-down list ID with a click and clicks its item.
choose() {
  local id=$1 index=$2 line top height cx cy left right
  click_control "$main" "$id" || return 1
  until_seen "the list $id did not open" dropdown_open || return 1
  line=$(awk -F'\t' '$1 == "window" && $5 == "ComboLBox" { print; exit }' "$listing")
  left=$(cut -f6 <<<"$line")
  right=$(cut -f8 <<<"$line")
  top=$(sed -n 's/.* top=\([0-9]*\).*/\1/p' <<<"$line")
  height=$(sed -n 's/.* itemheight=\([0-9]*\).*/\1/p' <<<"$line")
  cy=$(sed -n 's/.* client=-\{0,1\}[0-9]*,\(-\{0,1\}[0-9]*\).*/\1/p' <<<"$line")
  [ "$index" -ge "$top" ] || { fail "item $index of list $id is scrolled out"; return 1; }
  cx=$(((left + right) / 2))
  click_at "$cx" "$((cy + (index - top) * height + height / 2))"
  until_seen "list $id: item $index not chosen by a click (shows $(selection_of "$id"))" selection_is "$id" "$index"
}
count_of() { field "$1" 12 | sed -n 's/.* count=\([0-9]*\).*/\1/p'; }
# Another item of list ID than the one it shows, among the first few.
other_item() {
  local sel count
  sel=$(selection_of "$1")
  count=$(count_of "$1")
  if [ "$sel" -ge 1 ]; then echo 0; elif [ "$count" -ge 2 ]; then echo 1; else echo 0; fi
}

# answer WHAT BUTTON-ID: the question the main window asks, answered with a
# click on its button (6 Yes, 7 No, 1 OK); its text goes to $asked.
asked=""
answer() {
  local what=$1 button=$2 box
  until_seen "$what: no question came" has_box || return 1
  box=$(box_of_main)
  asked=$(box_text "$box")
  click_control "$box" "$button" || return 1
  until_seen "$what: the question stayed after the click" no_box
}

# file_dialog WHAT PATH: types PATH into the file name field of the common
# file dialog the main window opened, then Enter.
file_dialog() {
  local what=$1 path=$2 box field_line
  until_seen "$what: no file dialog came" has_box || return 1
  box=$(box_of_main)
  field_line=$(awk -F'\t' -v top="$box" '$1 == "control" && $3 == top && $4 == 1148 && $5 == "Edit" && $11 == 1' "$listing")
  [ -n "$field_line" ] || { fail "$what: the file dialog has no file name field"; return 1; }
  # shellcheck disable=SC2046
  click_at $(middle $(cut -f6-9 <<<"$field_line" | tr '\t' ' '))
  xdotool key ctrl+a
  xdotool type --delay 10 "$path"
  xdotool key Return
  until_seen "$what: the file dialog stayed open" no_box
}
winpath() { echo "Z:${1//\//\\}"; }

# ---- the commands ------------------------------------------------------------

brake=1030  # Brake Force, a list of the kind-2 ESC
outcome() { ini_text english "$1"; }
# says KEY: the window shows the outcome language.ini words so (up to its
# first %1, without a closing full stop).
says() {
  local want
  want=$(outcome "$1")
  want=${want%%%1*}
  main_shows "${want%.}"
}

# Each step leans on the one before: the first failure ends the run.
commands() {
  local started shown connected defaults sent export_file image done_text
  started=$(date +%s%N)
  start_window --simulate 2 || return 1
  shown=$(date +%s%N)
  until_seen "the window never showed the ESC's parameters" esc_read || return 1
  connected=$(date +%s%N)
  note "start-up under wine: window shown after $(((shown - started) / 1000000)) ms," \
       "the ESC's parameters after $(((connected - started) / 1000000)) ms"

  # Read Setting: a change not sent gives way to what the ESC holds.
  defaults=$(selection_of $brake)
  choose $brake "$(other_item $brake)" || return 1
  click_control "$main" 1020 || return 1
  until_seen "Read Setting: the list kept a change the ESC does not hold" selection_is $brake "$defaults" ||
    return 1
  note "ok: Read Setting shows the ESC's set"

  # Send Setting, then a change not sent, then Read Setting: the value sent.
  sent=$(other_item $brake)
  choose $brake "$sent" || return 1
  click_control "$main" 1018 || return 1
  until_seen "Send Setting: no outcome" says sendDone || return 1
  choose $brake "$defaults" || return 1
  click_control "$main" 1020 || return 1
  until_seen "Send Setting: Read Setting does not show the value sent" selection_is $brake "$sent" || return 1
  until_seen "Read Setting: no outcome" says readDone || return 1
  note "ok: Send Setting keeps the value, Read Setting shows it"

  # Export Data with the value sent in the panel.
  export_file="$work/exported set.cfg"
  click_tool 32771 || return 1
  file_dialog "Export Data" "$(winpath "$export_file")" || return 1
  until_seen "Export Data: no outcome" says exportDone || return 1
  [ -s "$export_file" ] || { fail "Export Data wrote no file"; return 1; }
  note "ok: Export Data wrote \"$(basename "$export_file")\""

  # Restore Default Data writes the kind's defaults without a question.
  click_tool 32777 || return 1
  until_seen "Restore Default Data: no outcome" says restoreDefaultsDone || return 1
  no_box || { fail "Restore Default Data asked: $(box_text "$(box_of_main)")"; return 1; }
  until_seen "Restore Default Data: the list does not show the default" selection_is $brake "$defaults" || return 1
  note "ok: Restore Default Data shows the defaults"

  # Import Data: the exported value comes back into the panel.
  click_tool 32772 || return 1
  file_dialog "Import Data" "$(winpath "$export_file")" || return 1
  until_seen "Import Data: no outcome" says importDone_one || return 1
  until_seen "Import Data: the list does not show the exported value" selection_is $brake "$sent" || return 1
  note "ok: Import Data shows the exported value"
  click_control "$main" 1018 || return 1
  until_seen "Send Setting after the import: no outcome" says sendDone || return 1

  # ESC Update with an image of 30,000 bytes: the progress moves, Esc asks,
  # No lets the update finish.
  image=$work/firmware.bin
  LC_ALL=C awk 'BEGIN { srand(7); for (i = 0; i < 30000; i++) printf "%c", 1 + int(rand() * 254) }' >"$image"
  click_control "$main" 1019 || return 1
  file_dialog "ESC Update" "$(winpath "$image")" || return 1
  until_seen "ESC Update: the progress bar never moved" progress_moving || return 1
  note "ok: ESC Update under way: progress bar at $(field 1023 12)"
  over_main  # Esc goes to the window under the pointer
  xdotool key Escape
  answer "Esc during the update" 7 || return 1
  [ "$asked" = "$(outcome stopUpdateAsk)" ] || { fail "Esc during the update asked: $asked"; return 1; }
  note "ok: Esc during the update asked: $asked"
  until_seen "ESC Update did not finish after No" update_done ||
    { echo "window check: the update's progress, poll by poll:" >&2; tail -8 "$work/update-trail" >&2; return 1; }
  note "ok: the update finished after No"
}
# The update's progress and outcome at each poll go to update-trail, for a failure's report.
update_done() {
  echo "$(date +%T.%N | cut -c1-12) $(field 1023 12) $(shown_outcome | cut -c1-70)" >>"$work/update-trail"
  says updateDone
}
progress_moving() {
  local p m
  echo "$(date +%T.%N | cut -c1-12) $(field 1023 12) $(shown_outcome | cut -c1-70)" >>"$work/update-trail"
  p=$(progress_of 1023)
  m=$(field 1023 12 | sed -n 's/.* max=\([0-9]*\).*/\1/p')
  [ -n "$p" ] && [ -n "$m" ] && [ "$p" -gt 0 ] && [ "$p" -lt "$m" ]
}
commands || true
end_window

# ---- every kind in both languages ----------------------------------------------

# Captions the presenter gives controls by id, and their keys in language.ini.
captions="1020:readsetting 1018:sendsetting 1019:escupdate 1052:linkstatus 1013:usbstatus 1014:escstatus
  1053:softwarever 1056:escver 1055:prousbver 1057:controlCmd 1054:advancedPara"
check_texts() {  # LANGUAGE FACES NAME
  local language=$1 faces=$2 name=$3 pair id key want shown
  for pair in $captions; do
    id=${pair%%:*}
    key=${pair#*:}
    [ "$(field "$id" 10)" = 1 ] || continue
    want=$(ini_text "$language" "$key")
    shown=$(text_of "$id" | tr -d '&')
    [ "$shown" = "$want" ] || fail "$name: control $id shows \"$shown\", not \"$want\""
  done
  list --fit "$main" --font "$faces" --pixels "$text_pixels"
  grep -q "^font" "$listing" || fail "$name: no fit check: $(cat "$work/probe.err")"
  while IFS=$'\t' read -r _ _ id text needs has; do
    fail "$name: control $id cuts \"$text\": $needs px, has $has"
  done < <(grep '^cut' "$listing")
}
no_tip() { ! awk -F'\t' '$1 == "window" && $5 == "tooltips_class32" { found = 1 } END { exit !found }' "$listing"; }
shoot() {  # NAME: the main window as it is, without the pointer's tooltip
  local rect
  xdotool mousemove 1279 1023
  until_seen "$1: a tooltip stays" no_tip
  rect=$(awk -F'\t' -v top="$main" '$1 == "window" && $2 == top { print $8 - $6 "x" $9 - $7 "+" $6 "+" $7 }' "$listing")
  import -window root -crop "$rect" +repage "$shots/$1.png" || fail "$1: no screenshot"
}
chinese_shown() { [ "$(text_of 1020 | tr -d '&')" = "$(ini_text chinese readsetting)" ]; }
english_shown() { [ "$(text_of 1020 | tr -d '&')" = "$(ini_text english readsetting)" ]; }
settled() {  # the status field says something
  [ -n "$(text_of 1025)" ]
}

esc_version_shown() { [ -n "$(text_of 1016)" ]; }
# The wine server of this prefix: the process working in the server folder
# wine names after the prefix's device and inode (in a temporary folder).
wine_server_pid() {
  local folder p
  folder=server-$(printf '%x-%x' "$(stat -c %d "$WINEPREFIX")" "$(stat -c %i "$WINEPREFIX")")
  for p in /proc/[0-9]*; do
    [[ $(readlink "$p/cwd" 2>/dev/null) == */"$folder" && $(readlink "$p/exe" 2>/dev/null) == *wineserver* ]] &&
      { echo "${p#/proc/}"; return 0; }
  done
  return 1
}
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
share() { awk -v t="$1" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f", 100 * t / hz / 10 }'; }
idle_share() {  # the CPU share over 10 s of the window, the wine server and the X server
  local server w s x
  server=$(wine_server_pid) || server=""
  w=$(cpu_ticks "$app")
  s=$([ -n "$server" ] && cpu_ticks "$server" || echo 0)
  x=$(cpu_ticks "$xvfb")
  sleep 10
  w=$(($(cpu_ticks "$app") - w))
  s=$(($([ -n "$server" ] && cpu_ticks "$server" || echo 0) - s))
  x=$(($(cpu_ticks "$xvfb") - x))
  note "idle CPU with a kind-2 ESC connected, share of a core over 10 s: the window $(share "$w") %," \
    "wine's server $([ -n "$server" ] && echo "$(share "$s") %" || echo "not found"), the X server $(share "$x") %"
}
# One kind in both languages; the first failure ends it.
kind_views() {  # KIND NAME ARGS...
  local kind=$1 name=$2
  shift 2
  start_window "$@" || return 1
  if [ "$kind" = none ]; then
    until_seen "$name: the status field stays empty" settled || return 1
  else
    until_seen "$name: the window never showed the ESC's version" esc_version_shown || return 1
  fi
  sleep 0.3
  list
  check_texts english "$latin_faces" "$name english"
  shoot "$name-english"
  [ "$kind" = 2 ] && idle_share
  click_tool 32774 || return 1
  until_seen "$name: the Chinese captions did not come" chinese_shown || return 1
  sleep 0.3
  list
  check_texts chinese "$chinese_faces" "$name chinese"
  shoot "$name-chinese"
  click_tool 32773 || return 1
  until_seen "$name: the English captions did not come back" english_shown
}
for kind in none 1 2 3 4 5 9; do
  if [ "$kind" = none ]; then
    kind_views none no-esc --simulate 2 --sim-fault no-esc || true
  else
    kind_views "$kind" "kind-$kind" --simulate "$kind" || true
  fi
  end_window
done
note "screenshots in $shots: $(ls "$shots" | paste -sd' ')"

if ((failures)); then
  echo "window check: $failures failure(s)" >&2
  exit 1
fi
echo "window check: all passed"
