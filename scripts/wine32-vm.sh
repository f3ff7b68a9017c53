#!/bin/sh
# Runs the 32-bit Windows DLL's test suites under wine32 on a machine that
# cannot run 32-bit x86 code natively: in a Debian virtual machine under
# qemu-system's software emulation, whose kernel runs 32-bit programs. The
# build is made here (build/windows-i686-wine32); the machine only runs its
# ctest, in a bare environment, and powers off. Not part of CI: the first run
# downloads a Debian system with wine (about 2 GB, kept in build/wine32-vm
# for later runs). On a 2-core machine the first run took 18 minutes, a
# later one 5.
# usage: scripts/wine32-vm.sh (as root, on Debian)
set -eu
cd "$(dirname "$0")/.."
checkout=$PWD
vm=$checkout/build/wine32-vm
root=$vm/root
build=build/windows-i686-wine32

need=
for package in debootstrap qemu-system-x86 e2fsprogs; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    need="$need $package"
done
if [ -n "$need" ]; then
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $need
fi

# The guest system, once: a kernel, wine32 and what the test scripts use.
if [ ! -f "$vm/.ready" ]; then
  # A run stopped while the host's /proc, /sys and /dev were bound into the
  # guest leaves them there: out first, and never removed through.
  for fs in proc sys dev; do
    mountpoint -q "$root/$fs" 2>/dev/null && umount "$root/$fs"
  done
  rm -rf --one-file-system "$vm"
  mkdir -p "$vm"
  debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  mkdir -p "$root/tmp/deps"
  cp scripts/install-deps.sh scripts/native-i386.sh "$root/tmp/deps/"
  for fs in proc sys dev; do mount --bind "/$fs" "$root/$fs"; done
  status=0
  chroot "$root" sh -c '
    set -e
    dpkg --add-architecture i386
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
      linux-image-amd64 wine32:i386
    # What the tests need beside wine32 (its own probe cannot run in a chroot
    # on this machine: wine32 is in already).
    PELLANDO_NATIVE_I386=no sh /tmp/deps/install-deps.sh
    apt-get clean' || status=$?
  for fs in proc sys dev; do umount "$root/$fs"; done
  [ $status -eq 0 ] || exit $status
  rm -rf "$root/tmp/deps"
  touch "$vm/.ready"
fi

# The build with wine32 as its tests' emulator; its paths are absolute, so
# the checkout goes into the guest at the same place.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-i686.cmake -DPELLANDO_WINE32:BOOL=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

rm -rf "$root$checkout"
mkdir -p "$root$checkout"
tar -C "$checkout" --exclude=./build --exclude=./.git -cf - . | tar -C "$root$checkout" -xf -
mkdir -p "$root$checkout/build"
cp -a "$build" "$root$checkout/build/"
rm -f "$root/result.log" "$root/result.rc"
cat >"$root/run-tests" <<EOF
#!/bin/sh
# The guest's first and only process: the suites, then power off.
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev 2>/dev/null
mount -t tmpfs tmp /tmp
mkdir -p /dev/shm && mount -t tmpfs shm /dev/shm
cd $checkout
env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root PELLANDO_WINE32_PREFIX=/tmp/wine32 sh -c '
  echo "uname -m: \$(uname -m)"
  if scripts/native-i386.sh; then echo "runs 32-bit x86 code natively: yes"; else echo "runs 32-bit x86 code natively: no"; fi
  ctest --test-dir $build -j2 --output-on-failure' >/result.log 2>&1
echo \$? >/result.rc
sync
echo o >/proc/sysrq-trigger
sleep 60
EOF
chmod +x "$root/run-tests"

image=$vm/disk.img
rm -f "$image"
truncate -s 12G "$image"
mkfs.ext4 -q -F -d "$root" "$image"
kernel=$(ls "$root"/boot/vmlinuz-* | tail -n 1)
initrd=$(ls "$root"/boot/initrd.img-* | tail -n 1)
# qemu's emulation of the return to a 32-bit program's code segment faults
# under SMAP (wine's start then dies in the kernel): a CPU without it.
qemu-system-x86_64 -accel tcg,thread=multi -smp "$(nproc)" -m 8G -cpu max,smap=off \
  -display none -no-reboot -net none -serial "file:$vm/console.log" \
  -kernel "$kernel" -initrd "$initrd" \
  -append "root=/dev/vda rw console=ttyS0 init=/run-tests panic=-1" \
  -drive "file=$image,format=raw,if=virtio"
debugfs -R "cat /result.log" "$image" 2>/dev/null
status=$(debugfs -R "cat /result.rc" "$image" 2>/dev/null)
rm -f "$image"
echo "wine32 virtual machine: ctest exited with ${status:-nothing (see $vm/console.log)}"
[ "${status:-1}" = 0 ]
