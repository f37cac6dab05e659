# The kernel check's cases for the Windows build, sourced by cases.sh:
# quorvex-cli.exe under wine against the virtual box, through wine's HID bus
# on the guest's hidraw nodes.  wine and its libraries come from the host's
# root file system over 9p (read-only); the wine prefix prepared on the host
# lies under an overlay.  The programs run in a root of their own (/wroot):
# the host's system folders, the guest's /dev, /proc, /sys, /run and /tmp.
. /work/wine.env
WROOT=/wroot
WINE_READY=""
WINE_BROKEN=""
WINE_MOUNTED=""
export WINEPREFIX=/tmp/wine/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
  WINELOADER=/usr/lib/wine/wine64

# In the root of its own, with the guest's signal handling reset: a
# background job of a non-interactive shell starts with SIGINT ignored.
in_wroot() {
  chroot "$WROOT" /usr/bin/env --default-signal=INT PATH=/usr/bin:/bin HOME=/tmp/wine/home \
    /bin/sh -c 'cd /tmp/wcwd && exec "$@"' sh "$@"
}

wine_broken() { fail "wine is not up: $WINE_BROKEN"; return 1; }

# Once: the host's root, the prefix's overlay and the root for wine.
wine_mounts() {
  [ -n "$WINE_MOUNTED" ] && return 0
  WINE_BROKEN="cannot mount the host's root"
  mkdir -p /host "$WROOT"
  mount -t 9p -o ro,trans=virtio,version=9p2000.L,msize=512000,cache=loose hostroot /host || return 1
  WINE_BROKEN="cannot lay the prefix's overlay"
  mkdir -p /tmp/wine/upper /tmp/wine/work /tmp/wine/prefix /tmp/wine/home /tmp/wcwd
  mount -t overlay overlay \
    -o "lowerdir=$WINE_PREFIX_LOWER,upperdir=/tmp/wine/upper,workdir=/tmp/wine/work" /tmp/wine/prefix || return 1
  # wine runs only in a prefix its user owns.
  [ "$(stat -c %u /tmp/wine/prefix)" = 0 ] || chown 0:0 /tmp/wine/prefix
  cp /work/language.ini /tmp/wcwd/
  WINE_BROKEN="cannot make the root for wine"
  for d in bin sbin lib lib64 usr etc; do
    if [ -L "/host/$d" ]; then
      ln -s "$(readlink "/host/$d")" "$WROOT/$d"
    elif [ -d "/host/$d" ]; then
      mkdir -p "$WROOT/$d" && mount --bind "/host/$d" "$WROOT/$d" || return 1
    fi
  done
  # Shared memory, and terminals for the console case.
  mkdir -p /dev/shm /dev/pts
  mount -t tmpfs tmpfs /dev/shm && mount -t devpts devpts /dev/pts || return 1
  for d in dev proc sys run tmp host; do
    mkdir -p "$WROOT/$d" && mount --rbind "/$d" "$WROOT/$d" || return 1
  done
  WINE_MOUNTED=1
}

wine_up() {  # wine's server and services, once and after wine_down
  [ -n "$WINE_READY" ] && return 0
  [ -n "$WINE_BROKEN" ] && { wine_broken; return 1; }
  t0=$(cut -d' ' -f1 /proc/uptime)
  wine_mounts || { wine_broken; return 1; }
  WINE_BROKEN="wine did not start"
  # One server for every program below, wine's services (the HID bus among
  # them) started once.
  in_wroot wineserver -p </dev/null >/tmp/wine/server.log 2>&1
  in_wroot "$WINELOADER" cmd /c exit </dev/null >/tmp/wine/boot.log 2>&1 || { wine_broken; return 1; }
  in_wroot "$WINELOADER" "$WINE_HID_LIST" </dev/null >/tmp/hid-list 2>&1 || { wine_broken; return 1; }
  t1=$(cut -d' ' -f1 /proc/uptime)
  in_wroot "$WINELOADER" "$WINE_HID_LIST" </dev/null >/dev/null 2>&1
  t2=$(cut -d' ' -f1 /proc/uptime)
  WINE_BROKEN=""
  WINE_READY=1
  echo "KNOTE $WINE_VERSION up after $(echo "$t0 $t1" | awk '{printf "%.1f", $2 - $1}') s;" \
    "a program's start under wine then $(echo "$t1 $t2" | awk '{printf "%.1f", $2 - $1}') s;" \
    "HID interfaces before any box: $(grep -c '^\\\\' /tmp/hid-list)"
}

wine_down() {
  [ -n "$WINE_READY" ] && in_wroot wineserver -k </dev/null >/dev/null 2>&1
  WINE_READY=""
}

# wine_cli ARGS...: quorvex-cli.exe with a hard limit; CODE, /tmp/out,
# /tmp/err without the console's carriage returns.  A file's path goes in
# as a Windows user writes it (Z: is the root): a Windows program takes
# "/tmp" for an option.  Its variables are named for it alone: the shell
# has one set for all, and the cases keep their marks in a, b, n.
wine_cli() {
  wine_cli_left=$#
  while [ "$wine_cli_left" -gt 0 ]; do
    wine_cli_arg=$1
    shift
    case $wine_cli_arg in /*) wine_cli_arg="Z:$wine_cli_arg" ;; esac
    set -- "$@" "$wine_cli_arg"
    wine_cli_left=$((wine_cli_left - 1))
  done
  timeout 120 chroot "$WROOT" /usr/bin/env PATH=/usr/bin:/bin HOME=/tmp/wine/home \
    /bin/sh -c 'cd /tmp/wcwd && exec "$@"' sh "$WINELOADER" "$WINE_EXE" "$@" </dev/null >/tmp/out.crlf 2>/tmp/err.crlf
  CODE=$?
  tr -d '\r' </tmp/out.crlf >/tmp/out
  tr -d '\r' </tmp/err.crlf >/tmp/err
}

# What wine lists of the link box: lines of hid-list.exe.
wine_boxes() {
  in_wroot "$WINELOADER" "$WINE_HID_LIST" </dev/null 2>/dev/null | tr -d '\r' | grep 'vid 10c4 pid 8468'
}
wine_wait_boxes() {  # count: until wine lists that many link boxes
  i=0
  while [ $i -lt 60 ]; do
    wine_boxes >/tmp/wine-boxes
    [ "$(grep -c . /tmp/wine-boxes)" = "$1" ] && return 0
    sleep 0.5
    i=$((i + 1))
  done
  fail "wine lists $(grep -c . /tmp/wine-boxes) link boxes, not $1: $(tr '\n' ' ' </tmp/wine-boxes)"
  return 1
}
# Until wine lists no box.  wine 8 now and then keeps listing the second of
# two boxes after both left; its services start afresh then, so that the
# cases after it meet a clean bus.
wine_let_go() {
  i=0
  while [ $i -lt 20 ]; do
    [ -z "$(wine_boxes)" ] && return 0
    sleep 0.5
    i=$((i + 1))
  done
  echo "KNOTE wine kept a box that left: $(wine_boxes | tr '\n' ' '); wine starts afresh"
  wine_down
  wine_up
}
# The boxes quorvex-cli.exe lists, their paths only.
listed_paths() { grep 'link box 10c4:8468' /tmp/out | awk '{print $1}'; }

# Runs a case of the Linux build with quorvex-cli.exe in its place (run_cli
# and box_start take ON_WINE).
on_wine() {
  wine_up || return 0
  ON_WINE=1
  "$@"
  ON_WINE=""
}

# --- Cases, each run through on_wine.

case_wine_hid_bus() {  # wine's own HID path, without quorvex-cli.exe: L, a connect report, its reply
  for L in 65 61; do
    box_start A --uhid --report-length "$L"
    in_wroot "$WINELOADER" "$WINE_HID_LIST" --connect </dev/null 2>/dev/null | tr -d '\r' |
      grep 'vid 10c4 pid 8468' >/tmp/hid-connect
    echo "KNOTE hid-list.exe --connect with L=$L: $(cat /tmp/hid-connect)"
    # wine 8 counts a write's bytes without the report id, Windows with it.
    grep -qE " in $L out $L feature 0  reply $L bytes: 02 08 D7 02 00 01 00 05 03 09  writes 9 of 9, ($((L - 1))|$L) bytes counted\$" \
      /tmp/hid-connect ||
      fail "wine's HID path with L=$L: $(cat /tmp/hid-connect)"
    [ "$(grep -c "^connect length=$L bytes=FD 43 4F 4E 4E" /tmp/A.log)" = 1 ] ||
      fail "box A did not get one connect report of $L bytes: $(grep '^connect' /tmp/A.log | tr '\n' ' ')"
    [ "$(grep -c "^data length=$L id=02 count=59 bytes=00 00 00" /tmp/A.log)" = 9 ] ||
      fail "box A did not get the nine data reports of $L bytes: $(grep -c '^data' /tmp/A.log)"
    box_stop_all
  done
  # Two boxes: each interface reaches its own box.
  box_start A --uhid --serial A
  box_start B --uhid --serial B
  in_wroot "$WINELOADER" "$WINE_HID_LIST" --connect </dev/null 2>/dev/null | tr -d '\r' |
    grep 'vid 10c4 pid 8468' >/tmp/hid-connect
  echo "KNOTE hid-list.exe --connect with two boxes: $(cat /tmp/hid-connect)"
  [ "$(grep -c ' reply 65 bytes: 02 08 D7 ' /tmp/hid-connect)" = 2 ] || fail "not both boxes replied to wine"
  [ "$(grep -c '^connect ' /tmp/A.log) $(grep -c '^connect ' /tmp/B.log)" = "1 1" ] ||
    fail "wine's connect reports went to boxes A and B as $(grep -c '^connect ' /tmp/A.log) and $(grep -c '^connect ' /tmp/B.log)"
}

case_wine_discovery() {  # L from the descriptor as wine's HID bus hands it on
  for L in 65 61; do
    box_start A --uhid --report-length "$L"
    run_cli list
    expect_code 0 "list (L=$L)"
    [ "$(grep -c 'link box 10c4:8468  ready' /tmp/out)" = 1 ] && [ "$(grep -c . /tmp/out)" = 1 ] ||
      fail "list shows other lines: $(cat /tmp/out)"
    m=$(mark A)
    run_cli --trace info
    expect_code 0 "info (L=$L)"
    expect_in /tmp/out "Link box path:    $(listed_paths | head -1)"
    expect_in /tmp/out "Link box version: V2.01_ 5039"
    expect_in /tmp/out "ESC version:      V1.05_120309"
    expect_in /tmp/out "ESC kind:         2"
    expect_lengths A "$L"
    expect_stream A "$m"
    box_stop_all
  done
}

case_wine_flash() {  # a 20 kB image, then one of 65,535 bytes
  box_start A --uhid
  flash_and_check A 20000
  flash_and_check A 65535
}

case_wine_unplug_mid_update() {  # exit 3 within seconds
  box_start A --uhid --fault unplug-after-blocks=10
  head -c 65535 /dev/urandom >/tmp/fw.hgm
  t0=$(date +%s)
  run_cli flash --yes /tmp/fw.hgm
  t1=$(date +%s)
  expect_code 3 "flash with the box pulled out"
  expect_in /tmp/err "unplugged during the firmware update"
  grep -q '^unplug scripted' /tmp/A.log || fail "box A was not pulled out"
  [ $((t1 - t0)) -le 30 ] || fail "flash took $((t1 - t0)) s to notice the unplug"
  wine_wait_boxes 0
  run_cli list
  expect_code 3 "list with no box"
}

case_wine_two_boxes() {  # none chosen without --device; with it, only that box hears
  # Serial numbers of their own: wine 8 names two boxes without one alike
  # (Windows tells them apart by their USB port).  wine's path carries the
  # serial in lower case: "#0&a&0&0#" is box A.
  box_start A --uhid --serial A
  box_start B --uhid --serial B
  run_cli list
  expect_code 0 "list"
  [ "$(grep -c 'link box 10c4:8468  ready' /tmp/out)" = 2 ] || fail "list does not show both boxes: $(cat /tmp/out)"
  listed_paths >/tmp/paths
  run_cli info
  expect_code 2 "info with two boxes"
  expect_in /tmp/err "2 link boxes are attached; choose one with --device PATH"
  while read -r p; do expect_in /tmp/err "  $p"; done </tmp/paths
  grep -q '^connect ' /tmp/A.log && fail "box A got a connect report without --device"
  grep -q '^connect ' /tmp/B.log && fail "box B got a connect report without --device"
  # Each path, one box: the one its serial names, and only it.
  heard=""
  while read -r p; do
    case $p in
      *'#0&a&'*) mine=A other=B ;;
      *'#0&b&'*) mine=B other=A ;;
      *) fail "--device $p: the path names neither serial"; continue ;;
    esac
    m=$(mark "$mine")
    o=$(mark "$other")
    run_cli --device "$p" info
    expect_code 0 "info --device $p"
    expect_in /tmp/out "Link box path:    $p"
    cm=$(since "$mine" "$m" | grep -c '^connect ')
    dm=$(since "$mine" "$m" | grep -c '^data ')
    echo "KNOTE --device $p: box $mine got $cm connect reports and $dm frames," \
      "box $other $(since "$other" "$o" | grep -c '^connect ') and $(since "$other" "$o" | grep -c '^data ')"
    [ "$cm" = 1 ] && [ "$dm" -gt 0 ] || fail "--device $p: box $mine got $cm connect reports and $dm frames"
    [ -z "$(since "$other" "$o" | grep -E '^(connect|data|host-open) ')" ] ||
      fail "box $other heard from info --device $p: $(since "$other" "$o" | head -3 | tr '\n' ' ')"
    heard="$heard$mine"
  done </tmp/paths
  case $heard in AB | BA) ;; *) fail "the two paths reached boxes '$heard', not A and B" ;; esac
}

case_wine_lock() {  # the named mutex refuses a second program; Ctrl-C abandons the update
  box_start A --uhid
  head -c 65535 /dev/urandom >/tmp/fw.hgm
  # In a terminal of its own, where Ctrl-C is typed: wine's console turns
  # it into CTRL_C_EVENT (a SIGINT to a wine program without a console
  # reaches no handler).
  rm -f /tmp/keys
  mkfifo /tmp/keys
  in_wroot script -qefc "$WINELOADER $WINE_EXE flash --yes Z:/tmp/fw.hgm" /dev/null </tmp/keys >/tmp/flash.crlf 2>&1 &
  flasher=$!
  exec 4>/tmp/keys
  i=0
  n=0
  while [ $i -lt 600 ]; do
    n=$(sed -n '/^update-request/,$p' /tmp/A.log | grep -c '^data ')
    [ "$n" -ge 20 ] && break
    sleep 0.1
    i=$((i + 1))
  done
  [ "$n" -ge 20 ] || fail "the flash did not get into the image: $(tail -3 /tmp/A.log | tr '\n' ' ')"
  connects=$(grep -c '^connect ' /tmp/A.log)
  run_cli info
  expect_code 3 "info on a box in use"
  expect_in /tmp/err "in use by quorvex-cli (PID "
  [ "$(grep -c '^connect ' /tmp/A.log)" = "$connects" ] || fail "the refused info sent a connect report"
  printf '\003' >&4
  i=0
  while kill -0 "$flasher" 2>/dev/null && [ $i -lt 200 ]; do sleep 0.1; i=$((i + 1)); done
  kill -0 "$flasher" 2>/dev/null && { fail "flash did not stop at Ctrl-C"; kill -KILL "$flasher"; }
  wait "$flasher"
  CODE=$?
  exec 4>&-
  # The console's output without its terminal sequences, line breaks and
  # spaces (wine's console moves the cursor over many of them).
  esc=$(printf '\033')
  sed "s/$esc\[[0-9;?]*[A-Za-z]//g" /tmp/flash.crlf | tr -d '\r\n ' >/tmp/flash.err
  expect_code 130 "flash stopped by Ctrl-C"
  # Windows has no SIGINT: the message names the key.
  expect_in /tmp/flash.err "StoppedbyCtrl-Cduringthefirmwareupdate"
  expect_not_in /tmp/flash.err "SIGINT"
  grep -q '^data .* count=1 bytes=D4$' /tmp/A.log || fail "box A got no abandon frame"
  grep -q '^update-abandoned' /tmp/A.log || fail "the ESC behind box A did not take the abandon frame"
  grep -q '^loader-left image=65535 ' /tmp/A.log && fail "the whole image went out despite the stop"
  run_cli info
  expect_code 0 "info after the stopped update"
  expect_not_in /tmp/err "in use by"
}

case_wine_gadget() {  # a USB device: usbhid under wine's HID bus
  box_start G --gadget
  gadget_node_is_usb G
  m=$(mark G)
  run_cli --trace info
  expect_code 0 info
  expect_in /tmp/out "Link box version: V2.01_ 5039"
  expect_lengths G 65
  expect_stream G "$m"
  flash_and_check G 20000
}

run_wine_cases() {
  run_case wine-hid-bus "on_wine case_wine_hid_bus"
  run_case wine-discovery "on_wine case_wine_discovery"
  run_case wine-params "on_wine case_params"
  run_case wine-flash "on_wine case_wine_flash"
  run_case wine-unplug-mid-update "on_wine case_wine_unplug_mid_update"
  run_case wine-replug "on_wine case_replug_while_waiting"
  run_case wine-two-boxes "on_wine case_wine_two_boxes"
  run_case wine-lock "on_wine case_wine_lock"
  run_case wine-gadget "on_wine case_wine_gadget"
  wine_down
}
