#!/usr/bin/env bash
# Checks the Debian package that package.sh made: it holds exactly the files
# of an installation under /usr (build/packaging/installed_files.txt), depends
# on the libraries its programs link, recommends the fonts and Qt's
# translations and applies the udev rule after installing.
#   scripts/check_package.sh [BUILD_FOLDER]      (default: build)
set -euo pipefail
build="${1:-$(dirname "$0")/../build}"
list="$build/packaging/installed_files.txt"
deb="$(ls -1 "$build"/quorvex_*.deb | tail -n 1)"
fail() { echo "check_package: $*" >&2; exit 1; }

# Regular files only: folders and links are listed by dpkg-deb as well.
files="$(dpkg-deb -c "$deb" | awk '$1 ~ /^-/ {print $NF}' | sed 's|^\./usr/||' | LC_ALL=C sort)"
diff -u <(LC_ALL=C sort "$list") - <<<"$files" ||
  fail "$deb holds other files than $list (- expected, + packaged)"

# The shell completion of quorvex-cli, where bash-completion and zsh load it.
for completion in share/bash-completion/completions/quorvex-cli share/zsh/vendor-completions/_quorvex-cli; do
  grep -qx "$completion" <<<"$files" || fail "$deb lacks $completion"
done

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quorvex ] || fail "package name $(field Package)"
for library in libqt6widgets6 libhidapi-hidraw0 libudev1 libstdc++6; do
  grep -qw "$library" <<<"$(field Depends)" || fail "Depends lacks $library: $(field Depends)"
done
# Qt Network and the Kerberos libraries behind it cost every start of the window.
grep -qw libqt6network6 <<<"$(field Depends)" && fail "Depends holds libqt6network6: $(field Depends)"
for font in fonts-wqy-microhei fonts-liberation2 qt6-translations-l10n; do
  grep -qw "$font" <<<"$(field Recommends)" || fail "Recommends lacks $font"
done
control="$(mktemp -d)"
trap 'rm -rf "$control"' EXIT
dpkg-deb -e "$deb" "$control"
[ -x "$control/postinst" ] && grep -q 'udevadm trigger' "$control/postinst" ||
  fail "no postinst that triggers udev"
echo "$deb: $(wc -l <"$list") files, Depends: $(field Depends)"
