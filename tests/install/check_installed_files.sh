#!/usr/bin/env bash
# The installed prefix holds exactly the listed files, and its desktop entry,
# AppStream metainfo and manual pages pass their checkers.
#   check_installed_files.sh PREFIX LIST APP_ID
set -euo pipefail
prefix="$1" list="$2" id="$3"

found="$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"
if ! diff -u <(LC_ALL=C sort "$list") - <<<"$found"; then
  echo "The installed files differ from $list (- expected, + installed)." >&2
  exit 1
fi
[ -x "$prefix/bin/quorvex" ] && [ -x "$prefix/bin/quorvex-cli" ]
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null
grep -q 'TAG+="uaccess"' "$prefix/lib/udev/rules.d/70-quorvex.rules"
for program in quorvex quorvex-cli; do
  page="$(zcat "$prefix/share/man/man1/$program.1.gz")"
  grep -q '^\.TH "\?'"${program^^}" <<<"$page" || { echo "$program.1: no title" >&2; exit 1; }
  grep -q 'simulate' <<<"$page" || { echo "$program.1: no --simulate" >&2; exit 1; }
done
page="$(zcat "$prefix/share/man/man1/quorvex-cli.1.gz")"
for topic in 'NAMED SETS' 'ESC AFTER ESC' 'SHELL COMPLETION'; do
  grep -q "$topic" <<<"$page" || { echo "quorvex-cli.1: no $topic" >&2; exit 1; }
done
bash -n "$prefix/share/bash-completion/completions/quorvex-cli"
echo "installed files: OK"
