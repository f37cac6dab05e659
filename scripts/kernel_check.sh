#!/usr/bin/env bash
# The kernel check: boots Debian's current kernel under QEMU (TCG, no KVM
# needed) with a small busybox initramfs holding quorvex-cli, the virtual
# link box, the device tests and udev, runs tests/kernel/cases.sh inside and
# reads its verdicts from the serial console.  The same guest then runs the
# Windows build's quorvex-cli.exe under wine against the same boxes: the
# host's root file system, read-only over 9p, gives it wine, and a wine
# prefix prepared here before the boot lies under an overlay.  Fails on any
# failed case, a missing verdict or the time limit.
#   scripts/kernel_check.sh            # everything (builds what it needs into build/, build-windows/)
#   QUORVEX_KERNEL_CASES="info flash" scripts/kernel_check.sh   # only cases whose name has one of these words
#   QUORVEX_KERNEL_CASES=wine scripts/kernel_check.sh          # only the cases under wine
# Work files (kernel package, wine prefix, initramfs, console log) go to build/kernel-check/.
set -euo pipefail
cd "$(dirname "$0")/.."
root_dir=$PWD

build_dir="${QUORVEX_BUILD_DIR:-build}"
work="$root_dir/$build_dir/kernel-check"
limit_s="${QUORVEX_KERNEL_TIMEOUT:-900}"  # the whole boot, every case included
windows_build="${QUORVEX_WINDOWS_BUILD_DIR:-build-windows}"
# QUORVEX_KERNEL_WINE=0 leaves wine and the Windows build out of the guest.
wine_cases="${QUORVEX_KERNEL_WINE:-1}"

started=$SECONDS
scripts/ensure_packages.sh qemu-system-x86 busybox-static cpio kmod udev

# What goes into the guest, from the normal build tree.
if [ ! -f "$build_dir/build.ninja" ]; then
  QUORVEX_BUILD_DIR="$build_dir" scripts/setup.sh --target quorvex-cli quorvex-virtual-box test_link
else
  cmake --build "$build_dir" -j "$(nproc)" --target quorvex-cli quorvex-virtual-box test_link
fi
if [ "$wine_cases" = 1 ]; then
  scripts/ensure_packages.sh wine64 wine
  if [ ! -f "$windows_build/build.ninja" ]; then
    scripts/windows_check.sh --build-only
  else
    cmake --build "$windows_build" -j "$(nproc)" --target quorvex-cli hid-list
  fi
fi

# The kernel that linux-image-amd64 depends on today (its ABI number moves
# between point releases), fetched once and kept.
mkdir -p "$work"
if ! apt-cache show linux-image-amd64 >/dev/null 2>&1; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update >/dev/null
fi
kpkg=$(apt-cache depends linux-image-amd64 | awk '/Depends: linux-image-[0-9]/ {print $2; exit}')
[ -n "$kpkg" ] || { echo "kernel check: no kernel package behind linux-image-amd64" >&2; exit 1; }
kver=${kpkg#linux-image-}
kroot="$work/kernel-$kver"
# Only the kernel and the module folders the check can need.
folders=(drivers/hid drivers/usb fs/configfs drivers/virtio net/9p fs/9p fs/netfs fs/fscache fs/overlayfs)
if [ "$(cat "$kroot/done" 2>/dev/null)" != "${folders[*]}" ]; then
  rm -rf "$kroot" "$work"/linux-image-*.deb
  (cd "$work" && apt-get download "$kpkg" 2>&1 | grep -v "^W: Download is performed unsandboxed" || true)
  deb=$(ls "$work"/"$kpkg"_*.deb)
  mkdir -p "$kroot"
  # A module built into the kernel has no folder.
  listing=$(dpkg-deb -c "$deb")
  present=()
  for f in "${folders[@]}"; do
    grep -q " \./lib/modules/$kver/kernel/$f/\$" <<<"$listing" && present+=("./lib/modules/$kver/kernel/$f")
  done
  dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$kroot" --wildcards \
    "./boot/vmlinuz-$kver" "./lib/modules/$kver/modules.*" "${present[@]}"
  depmod -b "$kroot" "$kver"
  rm -f "$deb"
  echo "${folders[*]}" >"$kroot/done"
fi
echo "kernel check: kernel $kver ($kpkg)"

# Modules in load order: each one's dependencies first (modules.dep).
modules_dir="$kroot/lib/modules/$kver"
declare -A loaded=()
load_order=()
add_module() {
  local name=$1 line deps dep
  line=$(grep -E "(^|/)$name\.ko(\.xz|\.zst)?:" "$modules_dir/modules.dep") ||
    { echo "kernel check: module $name not in the kernel package" >&2; exit 1; }
  local file=${line%%:*}
  deps=${line#*:}
  for dep in $(tr ' ' '\n' <<<"$deps" | tac); do
    [ -n "${loaded[$dep]:-}" ] && continue
    add_module_file "$dep"
  done
  add_module_file "$file"
}
add_module_file() {
  local file=$1
  [ -n "${loaded[$file]:-}" ] && return
  local line deps dep
  line=$(grep -E "^$file:" "$modules_dir/modules.dep")
  deps=${line#*:}
  for dep in $(tr ' ' '\n' <<<"$deps" | tac); do add_module_file "$dep"; done
  loaded[$file]=1
  load_order+=("$file")
}
for m in hid uhid hid-generic usbhid configfs dummy_hcd libcomposite usb_f_hid; do add_module "$m"; done
# The host's root over virtio 9p and an overlay for the wine prefix.
[ "$wine_cases" = 1 ] && for m in virtio_pci 9pnet_virtio 9p overlay; do add_module "$m"; done

# The initramfs: busybox, the programs with their shared libraries, udev.
img="$work/initramfs"
rm -rf "$img"
mkdir -p "$img"/{bin,sbin,etc/udev/rules.d,lib/udev/rules.d,lib/modules,proc,sys,dev,tmp,run,work}
cp /bin/busybox "$img/bin/busybox"
for f in "${load_order[@]}"; do
  cp "$modules_dir/$f" "$img/lib/modules/"
  echo "/lib/modules/$(basename "$f")" >> "$img/lib/modules/load-order"
done
copy_with_libs() {
  local src=$1 dest=$2 lib
  install -D -m 0755 "$src" "$img$dest"
  # Without debug sections the image packs and unpacks several times faster.
  strip --strip-debug "$img$dest" 2>/dev/null || true
  for lib in $(ldd "$src" | awk '/=>/ {print $3} /^\t\/lib/ {print $1}' | grep '^/'); do
    [ -e "$img$lib" ] || install -D -m 0755 "$lib" "$img$lib"
  done
}
copy_with_libs "$build_dir/cli/quorvex-cli" /bin/quorvex-cli
copy_with_libs "$build_dir/tools/virtual_box/quorvex-virtual-box" /bin/quorvex-virtual-box
copy_with_libs "$build_dir/tests/test_link" /bin/test_link
udevd=/lib/systemd/systemd-udevd
[ -x "$udevd" ] || udevd=/usr/lib/systemd/systemd-udevd
copy_with_libs "$udevd" /lib/systemd/systemd-udevd
copy_with_libs "$(command -v udevadm)" /bin/udevadm
# The dynamic loader by the name programs ask for it.
for ld in /lib64/ld-linux-x86-64.so.2; do install -D -m 0755 "$(readlink -f "$ld")" "$img$ld"; done
cp udev/70-quorvex.rules "$img/work/70-quorvex.rules"
cp language.ini "$img/work/"
cp tests/kernel/init "$img/init"
cp tests/kernel/cases.sh "$img/bin/cases.sh"
chmod 0755 "$img/init" "$img/bin/cases.sh"
echo "${QUORVEX_KERNEL_CASES:-}" > "$img/work/only"
echo $((limit_s > 60 ? limit_s - 30 : limit_s)) >"$img/work/cases-limit"  # a verdict before the hard stop
if [ "$wine_cases" = 1 ]; then
  # A prefix made once per wine version: a fresh one costs minutes under
  # TCG.  wine's HID bus reads hidraw only with its SDL bus off.
  prefix="$work/wine-prefix"
  wine64=/usr/lib/wine/wine64
  wine_version=$("$wine64" --version)
  if [ "$(cat "$prefix.done" 2>/dev/null)" != "$wine_version" ]; then
    rm -rf "$prefix" "$prefix.done"
    mkdir -p "$prefix"
    (
      export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINELOADER="$wine64"
      unset DISPLAY WAYLAND_DISPLAY
      "$wine64" wineboot --init
      "$wine64" reg add 'HKLM\System\CurrentControlSet\Services\winebus' /v 'Enable SDL' /t REG_DWORD /d 0 /f
      wineserver -w
    ) </dev/null >/dev/null 2>&1
    grep -q '^"Enable SDL"=dword:00000000' "$prefix/system.reg" ||
      { echo "kernel check: the wine prefix did not take the winebus key" >&2; exit 1; }
    echo "$wine_version" >"$prefix.done"
  fi
  cp tests/kernel/wine_cases.sh "$img/bin/wine_cases.sh"
  {
    echo "WINE_PREFIX_LOWER=/host$(realpath "$prefix")"
    echo "WINE_EXE=/host$(realpath "$windows_build/cli/quorvex-cli.exe")"
    echo "WINE_HID_LIST=/host$(realpath "$windows_build/tests/hid-list.exe")"
    echo "WINE_VERSION='$wine_version'"
  } >"$img/work/wine.env"
  echo "kernel check: $wine_version, prefix $(du -sh "$prefix" | cut -f1)"
fi
echo "root:x:0:0:root:/root:/bin/sh" > "$img/etc/passwd"
echo "user:x:1000:1000:user:/tmp/user:/bin/sh" >> "$img/etc/passwd"
printf 'root:x:0:\nuser:x:1000:\n' > "$img/etc/group"
(cd "$img" && find . | cpio -o -H newc --quiet | gzip -1) > "$work/initramfs.cpio.gz"
echo "kernel check: initramfs $(du -h "$work/initramfs.cpio.gz" | cut -f1), ready after $((SECONDS - started)) s"

# Boot; the console goes to a file and the terminal.  TCG with two virtual
# CPUs on the host's threads.
console="$work/console.log"
boot_start=$SECONDS
set +e
# The host's root goes in read-only for wine; multidevs=remap keeps the
# inode numbers of its several file systems apart (else the guest's /proc
# and /sys alias each other).  Without LA57, PKU and SMAP: with them the
# guest kernel oopsed in every wine process under TCG.
virtfs=()
[ "$wine_cases" = 1 ] &&
  virtfs=(-virtfs "local,path=/,mount_tag=hostroot,security_model=none,readonly=on,multidevs=remap")
timeout --kill-after=10 "$limit_s" qemu-system-x86_64 -machine q35 -accel tcg,thread=multi \
  -cpu max,-la57,-pku,-smap -smp 2 -m 2048 -no-reboot -nodefaults -serial stdio -display none "${virtfs[@]}" \
  -kernel "$kroot/boot/vmlinuz-$kver" -initrd "$work/initramfs.cpio.gz" \
  -append "console=ttyS0 panic=-1 loglevel=4 rdinit=/init" </dev/null 2>&1 | sed -u 's/\r$//' | tee "$console"
qemu_status=${PIPESTATUS[0]}
set -e
echo "kernel check: guest ran $((SECONDS - boot_start)) s, whole stage $((SECONDS - started)) s"
if [ "$qemu_status" -eq 124 ] || [ "$qemu_status" -eq 137 ]; then
  echo "kernel check: FAILED, the guest did not finish within $limit_s s" >&2
  exit 1
fi
summary=$(grep -E '^KCHECK [0-9]+ passed, [0-9]+ failed' "$console" | tail -1 || true)
if [ -z "$summary" ]; then
  echo "kernel check: FAILED, the guest gave no verdict" >&2
  exit 1
fi
grep -E '^KCASE .* FAIL' "$console" >&2 || true
read -r _ passed _ failed _ <<<"$summary"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
