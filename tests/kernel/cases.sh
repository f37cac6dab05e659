#!/bin/sh
# The cases of the kernel check, run by the guest's init (tests/kernel/init)
# as root under a real kernel: quorvex-cli against the virtual link box over
# /dev/uhid and as a USB gadget on dummy_hcd, each case checked against what
# the box logged on its side; then the Windows build under wine against the
# same boxes (wine_cases.sh).  Prints "KCASE name ok" or "KCASE name FAIL:
# why" per case and "KCHECK N passed, M failed" at the end.
cd /work || exit 1
export HOME=/tmp/home LANG=C
mkdir -p "$HOME" /tmp/user
chown 1000:1000 /tmp/user
CLI=/bin/quorvex-cli
VB=/bin/quorvex-virtual-box
ONLY=$(cat /work/only 2>/dev/null)
PASSED=0
FAILED_CASES=0
BOXES=""

fail() {
  echo "KCASE $CASE FAIL: $*"
  CASE_FAILED=1
}

# run_cli ARGS...: the CLI with a hard limit; CODE, /tmp/out, /tmp/err.
# With ON_WINE set, the Windows build under wine.
run_cli() {
  if [ -n "$ON_WINE" ]; then
    wine_cli "$@"
    return
  fi
  timeout 120 "$CLI" "$@" >/tmp/out 2>/tmp/err
  CODE=$?
}
expect_code() {  # expected [what]
  if [ "$CODE" != "$1" ]; then
    fail "${2:-quorvex-cli} exited $CODE, expected $1: $(tail -c 400 /tmp/err | tr '\n' ' ')"
  fi
}
expect_in() {  # file text
  grep -qF -- "$2" "$1" || fail "$1 lacks '$2': $(tail -c 300 "$1" | tr '\n' ' ')"
}
expect_not_in() {
  if grep -qF -- "$2" "$1"; then fail "$1 has '$2'"; fi
}

# --- The virtual box.
node_of() {  # name -> /dev/hidrawN of that box
  for d in /sys/class/hidraw/hidraw*; do
    if grep -q "^HID_NAME=.*virtual box $1\$" "$d/device/uevent" 2>/dev/null; then
      echo "/dev/${d##*/}"
      return 0
    fi
  done
  return 1
}
wait_node() {  # name [present|gone]
  i=0
  while [ $i -lt 150 ]; do
    if [ "${2:-present}" = present ]; then
      n=$(node_of "$1") && [ -c "$n" ] && udevadm settle -t 5 && return 0
    else
      node_of "$1" >/dev/null || { udevadm settle -t 5; return 0; }
    fi
    sleep 0.1
    i=$((i + 1))
  done
  return 1
}
box_start() {  # name args...
  b=$1
  shift
  rm -f "/tmp/$b.log" "/tmp/$b.img"
  "$VB" --log "/tmp/$b.log" --image "/tmp/$b.img" --name "Quorvex virtual box $b" "$@" &
  echo $! >"/tmp/$b.pid"
  BOXES="$BOXES $b"
  wait_node "$b" || fail "box $b: no hidraw node appeared ($(cat "/tmp/$b.log" 2>/dev/null | tr '\n' ' '))"
  if [ -n "$ON_WINE" ]; then wine_wait_boxes "$(echo $BOXES | wc -w)"; fi
}
box_stop_all() {
  for b in $BOXES; do
    kill -TERM "$(cat "/tmp/$b.pid")" 2>/dev/null
    wait "$(cat "/tmp/$b.pid")" 2>/dev/null
  done
  BOXES=""
  udevadm settle -t 5
  # wine may miss a box plugged in before it has let go of the last one.
  if [ -n "$WINE_READY" ]; then wine_let_go; fi
}
mark() { wc -l <"/tmp/$1.log"; }  # log lines so far, to look at what came after
since() { sed -n "$(($2 + 1)),\$p" "/tmp/$1.log"; }  # box mark

# The data bytes the box received since a mark must be exactly those the
# CLI's --trace says it sent (/tmp/err), in order.
expect_stream() {  # box mark
  grep -E '^\[ *[0-9.]+\] -> ' /tmp/err | sed -E 's/^\[[^]]*\] -> //' | tr '\n' ' ' | tr -s ' ' >/tmp/sent
  since "$1" "$2" | grep '^data ' | sed -E 's/.* bytes=//' | tr '\n' ' ' | tr -s ' ' >/tmp/arrived
  [ -s /tmp/sent ] || fail "no --trace of sent bytes"
  cmp -s /tmp/sent /tmp/arrived ||
    fail "box $1 received other bytes than were sent ($(wc -c </tmp/sent) vs $(wc -c </tmp/arrived) hex chars)"
}
expect_lengths() {  # box L: every report the box got was L bytes
  other=$(grep -E '^(data|connect) ' "/tmp/$1.log" | grep -v " length=$2 " | head -1)
  [ -z "$other" ] || fail "box $1 got a report of another length than $2: $other"
  grep -q "^connect length=$2 bytes=FD 43 4F 4E 4E" "/tmp/$1.log" || fail "box $1 got no connect report of $2 bytes"
}
# The parameter frame a command sends, as the simulated box's trace shows it
# (a fresh ESC of the kind holding its defaults, as a fresh virtual box does).
sim_frame() {  # kind args...
  k=$1
  shift
  timeout 60 "$CLI" --simulate "$k" --trace "$@" 2>&1 >/dev/null | grep -E '\] -> F2 ' | tail -1 | sed -E 's/^\[[^]]*\] -> //'
}
last_param_write() { grep '^param-write ' "/tmp/$1.log" | tail -1 | sed 's/^param-write //'; }

run_case() {  # name command
  CASE=$1
  if [ -n "$ONLY" ]; then
    hit=""
    for w in $ONLY; do case $1 in *"$w"*) hit=1 ;; esac; done
    [ -n "$hit" ] || return 0
  fi
  CASE_FAILED=0
  case_start=$(cut -d' ' -f1 /proc/uptime)
  $2
  box_stop_all
  case_end=$(cut -d' ' -f1 /proc/uptime)
  if [ "$CASE_FAILED" = 0 ]; then
    echo "KCASE $CASE ok ($(echo "$case_start $case_end" | awk '{printf "%.1f", $2 - $1}') s)"
    PASSED=$((PASSED + 1))
  else
    FAILED_CASES=$((FAILED_CASES + 1))
    for b in /tmp/*.log; do echo "--- $b"; tail -5 "$b"; done
    echo "--- quorvex-cli's last errors"
    tail -8 /tmp/err
  fi
}

# --- Cases.

case_discovery() {  # L from the real descriptor: the usual 65 and others it allows
  for L in 65 61; do
    box_start A --uhid --report-length "$L"
    node=$(node_of A)
    run_cli list
    expect_code 0 "list (L=$L)"
    expect_in /tmp/out "$node  link box 10c4:8468  ready"
    [ "$(wc -l </tmp/out)" = 1 ] || fail "list shows other lines: $(cat /tmp/out)"
    m=$(mark A)
    run_cli --trace info
    expect_code 0 "info (L=$L)"
    expect_in /tmp/out "Link box path:    $node"
    expect_in /tmp/out "Link box version: V2.01_ 5039"
    expect_in /tmp/out "ESC version:      V1.05_120309"
    expect_in /tmp/out "ESC kind:         2"
    expect_lengths A "$L"
    expect_stream A "$m"
    grep -q '^input count=8 bytes=D7 ' /tmp/A.log || fail "box A sent no version reply"
    box_stop_all
  done
}

case_connect_fallback() {  # the output-report ioctl refused: the plain write carries it
  box_start A --uhid
  QUORVEX_TEST_REFUSE_OUTPUT_IOCTL=1 run_cli info
  expect_code 0
  expect_in /tmp/out "Link box version: V2.01_ 5039"
  [ "$(grep -c '^connect length=65 bytes=FD 43 4F 4E 4E' /tmp/A.log)" = 1 ] ||
    fail "box A did not get exactly one connect report"
}

case_params() {  # read, write, export, restore, import --send
  box_start A --uhid
  m=$(mark A)
  run_cli --trace read --json
  expect_code 0 "read"
  expect_stream A "$m"
  cp /tmp/out /tmp/read0.json
  expect_in /tmp/A.log "data length=65 id=02 count=1 bytes=E3"

  want=$(sim_frame 2 write brakeitems=2)
  m=$(mark A)
  run_cli --trace write brakeitems=2
  expect_code 0 "write"
  expect_stream A "$m"
  [ -n "$want" ] && [ "$(last_param_write A)" = "$want" ] ||
    fail "write: the box got '$(last_param_write A)', the simulated box '$want'"
  written=$(last_param_write A)

  run_cli export /tmp/e.cfg
  expect_code 0 "export"
  [ "$(wc -c </tmp/e.cfg)" = 15 ] || fail "export wrote $(wc -c </tmp/e.cfg) bytes"

  want=$(sim_frame 2 restore)
  m=$(mark A)
  run_cli --trace restore
  expect_code 0 "restore"
  expect_stream A "$m"
  [ -n "$want" ] && [ "$(last_param_write A)" = "$want" ] ||
    fail "restore: the box got '$(last_param_write A)', the defaults are '$want'"
  run_cli read --json
  cmp -s /tmp/out /tmp/read0.json || fail "read after restore differs from the first read"

  m=$(mark A)
  run_cli --trace import /tmp/e.cfg --send
  expect_code 0 "import --send"
  expect_stream A "$m"
  [ "$(last_param_write A)" = "$written" ] ||
    fail "import --send: the box got '$(last_param_write A)', the exported set was '$written'"
}

flash_and_check() {  # box size [kind]
  head -c "$2" /dev/urandom >/tmp/fw.hgm
  m=$(mark "$1")
  run_cli --trace flash --yes /tmp/fw.hgm
  expect_code 0 "flash of $2 bytes"
  blocks=$((($2 + 511) / 512))
  since "$1" "$m" | grep -q "^loader-left image=$2 announced=$2 blocks=$blocks\$" ||
    fail "box $1 did not log the whole update: $(since "$1" "$m" | grep '^loader-left')"
  cmp -s "/tmp/$1.img" /tmp/fw.hgm || fail "the image the box got differs from the file"
  expect_stream "$1" "$m"
}

case_flash_65535() {
  box_start A --uhid
  flash_and_check A 65535
}

case_flash_kinds() {  # small images for the other kinds
  for k in 1 3 4 5; do
    box_start A --uhid --kind "$k"
    flash_and_check A $((513 + k))
    box_stop_all
  done
}

case_unplug_mid_update() {  # exit 3 within seconds, nothing hangs
  box_start A --uhid --fault unplug-after-blocks=10
  head -c 65535 /dev/urandom >/tmp/fw.hgm
  t0=$(date +%s)
  run_cli flash --yes /tmp/fw.hgm
  t1=$(date +%s)
  expect_code 3 "flash with the box pulled out"
  grep -q '^unplug scripted' /tmp/A.log || fail "box A was not pulled out"
  [ $((t1 - t0)) -le 20 ] || fail "flash took $((t1 - t0)) s to notice the unplug"
  wait_node A gone || fail "the node stayed"
  run_cli list
  expect_code 3 "list with no box"
}

case_replug_while_waiting() {  # pulled out at the connect report, back 0.7 s later
  box_start A --uhid --replug-on-connect 700
  run_cli info
  expect_code 0
  expect_in /tmp/out "ESC kind:         2"
  [ "$(grep -c '^plug ' /tmp/A.log)" = 2 ] || fail "box A was not plugged twice"
  [ "$(grep -c '^connect ' /tmp/A.log)" -ge 2 ] || fail "no connect report after the replug"
}

case_two_boxes() {
  box_start A --uhid
  box_start B --uhid
  run_cli list
  expect_code 0 "list"
  [ "$(grep -c 'link box 10c4:8468  ready' /tmp/out)" = 2 ] || fail "list does not show both boxes: $(cat /tmp/out)"
  expect_in /tmp/out "$(node_of A)"
  expect_in /tmp/out "$(node_of B)"
  # Which box is meant is the user's to say: none is opened.
  run_cli info
  expect_code 2 "info with two boxes"
  expect_in /tmp/err "2 link boxes are attached; choose one with --device PATH"
  expect_in /tmp/err "  $(node_of A)"
  expect_in /tmp/err "  $(node_of B)"
  grep -q '^connect ' /tmp/A.log && fail "box A got a connect report without --device"
  grep -q '^connect ' /tmp/B.log && fail "box B got a connect report without --device"
  # --device with one node: only that box hears anything.
  a=$(mark A)
  run_cli --device "$(node_of B)" info
  expect_code 0 "info --device B"
  expect_in /tmp/out "Link box path:    $(node_of B)"
  [ "$(grep -c '^connect ' /tmp/B.log)" = 1 ] || fail "box B did not get exactly one connect report"
  grep -q '^input count=8 bytes=D7 ' /tmp/B.log || fail "box B sent no version reply"
  [ -z "$(since A "$a" | grep -E '^(connect|data|host-open) ')" ] ||
    fail "box A heard from info --device B: $(since A "$a" | head -3 | tr '\n' ' ')"
}

case_permissions() {  # an unprivileged user, no rule: the cause and the rule are named
  rm -f /etc/udev/rules.d/70-quorvex.rules
  udevadm control --reload-rules
  box_start A --uhid
  node=$(node_of A)
  su -s /bin/sh user -c "cd /work && timeout 60 $CLI info" >/tmp/out 2>/tmp/err
  CODE=$?
  expect_code 3 "info as a user"
  expect_in /tmp/err "Permission denied"
  expect_in /tmp/err "udev-rule | sudo tee /etc/udev/rules.d/70-quorvex.rules"
  su -s /bin/sh user -c "cd /work && timeout 60 $CLI list" >/tmp/out 2>/tmp/err
  CODE=$?
  expect_code 3 "list as a user"
  expect_in /tmp/out "$node  link box 10c4:8468  cannot be opened"
  grep -q '^connect ' /tmp/A.log && fail "box A got a connect report from a user who cannot open it"
}

# udevd running with the project's rule: the hidraw node of the box carries
# the uaccess tag (which a login session turns into access for its user).
expect_uaccess() {  # box
  udevadm info -q property -n "$(node_of "$1")" >/tmp/props
  grep -q '^TAGS=.*:uaccess:' /tmp/props || grep -q '^CURRENT_TAGS=.*:uaccess:' /tmp/props ||
    fail "the rule did not tag $(node_of "$1"): $(grep TAGS /tmp/props | tr '\n' ' ')"
}
case_rule_uhid() {  # the rule file, then the rule as the CLI prints it
  cp /work/70-quorvex.rules /etc/udev/rules.d/
  udevadm control --reload-rules
  box_start A --uhid
  expect_uaccess A
  box_stop_all
  "$CLI" udev-rule >/etc/udev/rules.d/70-quorvex.rules
  udevadm control --reload-rules
  box_start B --uhid
  expect_uaccess B
}

case_hardware_test() {  # the hardware test that skips without a box
  box_start A --uhid
  timeout 60 /bin/test_link --gtest_filter='HidapiHardware.*' >/tmp/out 2>&1
  CODE=$?
  expect_code 0 test_link
  expect_in /tmp/out "[  PASSED  ] 1 test"
  expect_not_in /tmp/out "SKIPPED"
  grep -q '^connect length=65 ' /tmp/A.log || fail "box A got no connect report"
}

case_short_input() {  # input reports that end after their data bytes
  # The kernel drops a report shorter than its descriptor says, with a
  # warning; none reaches a hidraw reader, so the CLI hears no version.
  box_start A --uhid --short-input --flood 4
  exec 3<"$(node_of A)"
  kill -HUP "$(cat /tmp/A.pid)"
  sleep 0.5
  timeout 1 cat <&3 >/tmp/queue
  exec 3<&-
  echo "KNOTE input reports of 3 to 6 bytes: hidraw handed on $(wc -c </tmp/queue) bytes"
  [ "$(wc -c </tmp/queue)" = 0 ] || fail "short reports reached the hidraw reader"
  dmesg | grep -q 'Event data for report 2 was too short' || fail "no kernel warning about short reports"
  t_start=$(date +%s)
  run_cli info
  t_end=$(date +%s)
  expect_code 3 "info with short reports"
  expect_in /tmp/err "did not answer with its version"
  [ $((t_end - t_start)) -le 15 ] || fail "info took $((t_end - t_start)) s"
  grep -q '^input count=8 bytes=D7 ' /tmp/A.log || fail "box A sent no version reply"
}

case_queue_overflow() {  # more input reports than hidraw keeps for a reader
  box_start A --uhid --flood 300
  run_cli info
  expect_code 0
  expect_in /tmp/out "ESC kind:         2"
  grep -q '^flood reports=300' /tmp/A.log || fail "box A did not flood"
}

case_kernel_queue() {  # what hidraw keeps for a reader that does not read
  box_start A --uhid --flood 100
  exec 3<"$(node_of A)"
  kill -HUP "$(cat /tmp/A.pid)"
  i=0
  while ! grep -q '^flood reports=100' /tmp/A.log && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
  timeout 1 cat <&3 >/tmp/queue
  exec 3<&-
  kept=$(($(wc -c </tmp/queue) / 65))
  first=$(od -An -tu1 -j2 -N1 /tmp/queue | tr -d ' ')
  last=$(od -An -tu1 -j$(((kept - 1) * 65 + 2)) -N1 /tmp/queue | tr -d ' ')
  echo "KNOTE hidraw kept $kept of 100 reports, numbers $first to $last"
  [ "$kept" -gt 0 ] && [ "$kept" -lt 100 ] || fail "hidraw kept $kept of 100 reports"
}

gadget_node_is_usb() {  # box
  n=$(node_of "$1")
  dev=$(readlink -f "/sys/class/hidraw/${n#/dev/}/device")
  grep -q '^HID_PHYS=usb-dummy_hcd' "$dev/uevent" || fail "$n is not on dummy_hcd: $(grep HID_PHYS "$dev/uevent")"
  [ "$(cat "$dev/../../idVendor" 2>/dev/null)" = 10c4 ] && [ "$(cat "$dev/../../idProduct" 2>/dev/null)" = 8468 ] ||
    fail "$n has no USB parent 10c4:8468"
}

case_gadget() {
  box_start G --gadget
  gadget_node_is_usb G
  expect_uaccess G
  node=$(node_of G)
  run_cli list
  expect_code 0 list
  expect_in /tmp/out "$node  link box 10c4:8468  ready"
  m=$(mark G)
  run_cli --trace info
  expect_code 0 info
  expect_in /tmp/out "Link box version: V2.01_ 5039"
  expect_lengths G 65
  expect_stream G "$m"
  want=$(sim_frame 2 write brakeitems=2)
  run_cli write brakeitems=2
  expect_code 0 write
  [ -n "$want" ] && [ "$(last_param_write G)" = "$want" ] || fail "write: the box got '$(last_param_write G)', expected '$want'"
  flash_and_check G 20000
}

case_gadget_unplug() {  # a real USB disconnect in the middle of an update, then back to finish it
  box_start G --gadget --fault unplug-after-blocks=5
  head -c 20000 /dev/urandom >/tmp/fw.hgm
  t0=$(date +%s)
  run_cli flash --yes /tmp/fw.hgm
  t1=$(date +%s)
  expect_code 3 "flash with the gadget unbound"
  [ $((t1 - t0)) -le 20 ] || fail "flash took $((t1 - t0)) s to notice the unplug"
  wait_node G gone || fail "the gadget's node stayed"
  kill -USR2 "$(cat /tmp/G.pid)"
  wait_node G || fail "the gadget did not come back"
  [ "$(grep -c '^plug ' /tmp/G.log)" = 2 ] || fail "box G was not plugged twice"
  # The ESC kept its loader: info says so, a new update completes.
  run_cli info
  expect_code 5 "info after the replug"
  expect_in /tmp/err "holds only its firmware loader"
  flash_and_check G 20000
}

case_gadget_silent_unplug() {  # the box gone without a udev notice: failing transfers close the link
  box_start G --gadget --fault unplug-after-blocks=5
  head -c 20000 /dev/urandom >/tmp/fw.hgm
  # udevd holds its events back: no program hears of the removal.
  udevadm control --stop-exec-queue
  t0=$(date +%s)
  run_cli flash --yes /tmp/fw.hgm
  t1=$(date +%s)
  udevadm control --start-exec-queue
  expect_code 3 "flash with the gadget unbound unheard"
  expect_in /tmp/err "unplugged during the firmware update"
  grep -q '^unplug scripted' /tmp/G.log || fail "box G was not pulled out"
  [ $((t1 - t0)) -le 20 ] || fail "flash took $((t1 - t0)) s to notice the unplug"
  wait_node G gone || fail "the gadget's node stayed"
}

case_gadget_two_lengths() {  # the gadget with another report length
  box_start G --gadget --report-length 61
  run_cli info
  expect_code 0 info
  expect_lengths G 61
}

case_lock() {  # a box in use is refused to a second program; SIGINT abandons the update
  box_start A --uhid
  head -c 65535 /dev/urandom >/tmp/fw.hgm
  "$CLI" flash --yes /tmp/fw.hgm >/tmp/flash.out 2>/tmp/flash.err &
  flasher=$!
  # Into the image: the loader was asked for and blocks are going out.
  i=0
  while [ $i -lt 200 ]; do
    n=$(sed -n '/^update-request/,$p' /tmp/A.log | grep -c '^data ')
    [ "$n" -ge 20 ] && break
    sleep 0.1
    i=$((i + 1))
  done
  [ "$n" -ge 20 ] || fail "the flash did not get into the image: $(tail -3 /tmp/A.log | tr '\n' ' ')"
  connects=$(grep -c '^connect ' /tmp/A.log)
  run_cli info
  expect_code 3 "info on a box in use"
  expect_in /tmp/err "in use by quorvex-cli (PID $flasher)"
  [ "$(grep -c '^connect ' /tmp/A.log)" = "$connects" ] || fail "the refused info sent a connect report"
  kill -INT "$flasher"
  i=0
  while kill -0 "$flasher" 2>/dev/null && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
  kill -0 "$flasher" 2>/dev/null && { fail "flash did not stop at SIGINT"; kill -KILL "$flasher"; }
  wait "$flasher"
  CODE=$?
  expect_code 130 "flash stopped by SIGINT"
  expect_in /tmp/flash.err "Stopped by SIGINT (Ctrl-C) during the firmware update"
  grep -q '^data .* count=1 bytes=D4$' /tmp/A.log || fail "box A got no abandon frame"
  grep -q '^update-abandoned' /tmp/A.log || fail "the ESC behind box A did not take the abandon frame"
  grep -q '^loader-left image=65535 ' /tmp/A.log && fail "the whole image went out despite the stop"
  # The lock went with the flash: the box is free again.
  run_cli info
  expect_code 0 "info after the stopped update"
  expect_not_in /tmp/err "in use by"
}

case_lock_shared_runtime() {  # a runtime folder others can write is not used; a link there is not followed
  box_start A --uhid
  node=$(node_of A)
  holder="quorvex-box-$(echo "$node" | sed 's/[^A-Za-z0-9]/_/g').holder"
  mkdir -p /tmp/shared && chmod 1777 /tmp/shared
  echo precious >/tmp/victim
  ln -sf /tmp/victim "/tmp/shared/$holder"
  head -c 65535 /dev/urandom >/tmp/fw.hgm
  XDG_RUNTIME_DIR=/tmp/shared "$CLI" flash --yes /tmp/fw.hgm >/tmp/flash.out 2>/tmp/flash.err &
  flasher=$!
  i=0
  while [ $i -lt 200 ]; do
    n=$(sed -n '/^update-request/,$p' /tmp/A.log | grep -c '^data ')
    [ "$n" -ge 20 ] && break
    sleep 0.1
    i=$((i + 1))
  done
  [ "$n" -ge 20 ] || fail "the flash did not get into the image: $(tail -3 /tmp/A.log | tr '\n' ' ')"
  [ "$(cat /tmp/victim)" = precious ] || fail "the planted link was followed: $(head -c 80 /tmp/victim)"
  [ -L "/tmp/shared/$holder" ] || fail "the planted link was replaced in the shared folder"
  # Who holds the box is still told, from the private folder.
  XDG_RUNTIME_DIR=/tmp/shared timeout 120 "$CLI" info >/tmp/out 2>/tmp/err
  CODE=$?
  expect_code 3 "info on a box in use"
  expect_in /tmp/err "in use by quorvex-cli (PID $flasher)"
  kill -INT "$flasher"
  i=0
  while kill -0 "$flasher" 2>/dev/null && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
  kill -0 "$flasher" 2>/dev/null && { fail "flash did not stop at SIGINT"; kill -KILL "$flasher"; }
  wait "$flasher"
  [ "$(cat /tmp/victim)" = precious ] || fail "the planted link was followed at the end"
  rm -rf /tmp/shared /tmp/victim
}

/lib/systemd/systemd-udevd --daemon >/dev/null 2>&1 || echo "KCASE udevd FAIL: udevd did not start"
udevadm trigger --action=add >/dev/null 2>&1
udevadm settle -t 10

run_case discovery case_discovery
run_case connect-fallback case_connect_fallback
run_case params case_params
run_case flash-65535 case_flash_65535
run_case flash-kinds case_flash_kinds
run_case unplug-mid-update case_unplug_mid_update
run_case replug-while-waiting case_replug_while_waiting
run_case two-boxes case_two_boxes
run_case lock case_lock
run_case lock-shared-runtime case_lock_shared_runtime
run_case permissions case_permissions
run_case rule-uhid case_rule_uhid
run_case hardware-test case_hardware_test
run_case short-input case_short_input
run_case queue-overflow case_queue_overflow
run_case kernel-queue case_kernel_queue
run_case gadget case_gadget
run_case gadget-unplug case_gadget_unplug
run_case gadget-length case_gadget_two_lengths
run_case gadget-silent-unplug case_gadget_silent_unplug
if [ -f /bin/wine_cases.sh ]; then
  . /bin/wine_cases.sh
  run_wine_cases
fi

echo "KCHECK $PASSED passed, $FAILED_CASES failed"
