#!/bin/sh
# Small file systems for the fault tests, made by ctest before them and
# removed after them:
#   DIR/full      a 512 KiB tmpfs: a disk that fills up;
#   DIR/readonly  a tmpfs mounted read-only, holding files the tests know:
#                 file.txt, scene.ma, target.obj, folder/{a.obj,b.txt}.
#   DIR/room      a 512 KiB tmpfs holding files/{scene.ma,mesh.obj,target.obj}
#                 and room for a file that fills it;
#   DIR/locked    a folder that cannot be written (a read-only tmpfs) whose
#                 scene.ma, mesh.obj and target.obj are those files of
#                 DIR/room, mounted over empty ones: files that may be
#                 written, in a folder where no temporary file can be made.
# and XFS file systems, each an image file mounted on a loop device:
#   DIR/xfs/clones   made with reflinks: files are cloned there;
#   DIR/xfs/full     the same, for tests that fill it up;
#   DIR/xfs/plain    made without reflinks: every clone is refused;
#   DIR/xfs/plainfull  the same, for tests that fill it up (the other tests
#                    run beside them and must not find their disk full).
# Mounting needs root; elsewhere DIR/unavailable says why and the tests that
# need the mounts skip. Where only the XFS ones cannot be made (no mkfs.xfs,
# no loop device), DIR/xfs/unavailable says why and only their tests skip.
# usage: faultfs.sh setup|cleanup DIR
set -u
action=$1 dir=$2

locked_files="scene.ma mesh.obj target.obj"

xfs_mounts="clones full plain plainfull"

cleanup() {
  for name in $locked_files; do
    mountpoint -q "$dir/locked/$name" 2>/dev/null && umount "$dir/locked/$name"
  done
  for mount in "$dir/full" "$dir/readonly" "$dir/locked" "$dir/room"; do
    mountpoint -q "$mount" 2>/dev/null && umount "$mount"
  done
  # A loop mount frees its loop device as it goes.
  for name in $xfs_mounts; do
    mountpoint -q "$dir/xfs/$name" 2>/dev/null && umount "$dir/xfs/$name"
  done
  rm -rf "$dir"
}

# The XFS file systems: sparse images of 320 MiB (XFS's least is 300), which
# take a few MiB of the disk until files are written there.
xfs_setup() {
  mkdir -p "$dir/xfs"
  if ! command -v mkfs.xfs >/dev/null 2>&1; then
    echo "mkfs.xfs is missing (xfsprogs; scripts/install-deps.sh installs it)" >"$dir/xfs/unavailable"
  else
    for name in $xfs_mounts; do
      reflink=1
      case "$name" in plain*) reflink=0 ;; esac
      mkdir -p "$dir/xfs/$name"
      if ! truncate -s 320M "$dir/xfs/$name.img" ||
         ! mkfs.xfs -q -m reflink=$reflink "$dir/xfs/$name.img" >"$dir/xfs/mkfs.log" 2>&1; then
        echo "mkfs.xfs cannot make an image: $(tr '\n' ' ' <"$dir/xfs/mkfs.log")" >"$dir/xfs/unavailable"
        break
      fi
      if ! mount -o loop "$dir/xfs/$name.img" "$dir/xfs/$name" 2>"$dir/xfs/mount.log"; then
        echo "an XFS image cannot be mounted on a loop device: $(tr '\n' ' ' <"$dir/xfs/mount.log")" \
          >"$dir/xfs/unavailable"
        break
      fi
      rm -f "$dir/xfs/$name.img"  # the mounted image stays until it is unmounted
      chmod 1777 "$dir/xfs/$name"
    done
  fi
  rm -f "$dir/xfs/mkfs.log" "$dir/xfs/mount.log"
  if [ -f "$dir/xfs/unavailable" ]; then
    for name in $xfs_mounts; do
      mountpoint -q "$dir/xfs/$name" 2>/dev/null && umount "$dir/xfs/$name"
    done
    echo "XFS file systems unavailable: $(cat "$dir/xfs/unavailable")"
  else
    echo "XFS file systems mounted in $dir/xfs"
  fi
}

case "$action" in
setup)
  cleanup
  mkdir -p "$dir/full" "$dir/readonly"
  if [ "$(id -u)" != 0 ] || ! mount -t tmpfs -o size=512k pellando-full "$dir/full" 2>/dev/null; then
    echo "cannot mount file systems here" >"$dir/unavailable"
    mkdir -p "$dir/xfs"
    echo "cannot mount file systems here" >"$dir/xfs/unavailable"
    echo "fault file systems unavailable: the tests that need them skip"
    exit 0
  fi
  mount -t tmpfs -o size=256k pellando-readonly "$dir/readonly" || exit 1
  printf 'old content\n' >"$dir/readonly/file.txt"
  printf '\tsetAttr -s 3 ".ed[0:2]"  0 1 0 1 2 0 2 0 0;\n\tsetAttr ".cd" -type "dataPolyComponent" Index_Data Edge 0 ;\n' \
    >"$dir/readonly/scene.ma"
  printf 'v 0 0 0\nv 1 0 0\nv 1 1 0\ng a\nf 1 2 3\n' >"$dir/readonly/target.obj"
  mkdir "$dir/readonly/folder"
  printf 'a\n' >"$dir/readonly/folder/a.obj"
  printf 'b\n' >"$dir/readonly/folder/b.txt"
  mount -o remount,ro "$dir/readonly" || exit 1
  mkdir -p "$dir/room" "$dir/locked"
  mount -t tmpfs -o size=512k pellando-room "$dir/room" || exit 1
  mount -t tmpfs -o size=64k pellando-locked "$dir/locked" || exit 1
  mkdir "$dir/room/files"
  chmod 1777 "$dir/room"
  for name in $locked_files; do
    : >"$dir/room/files/$name"
    : >"$dir/locked/$name"
    chmod 666 "$dir/room/files/$name"
  done
  chmod 755 "$dir/locked"
  mount -o remount,ro "$dir/locked" || exit 1
  for name in $locked_files; do
    mount --bind "$dir/room/files/$name" "$dir/locked/$name" || exit 1
  done
  echo "fault file systems mounted in $dir"
  xfs_setup
  ;;
cleanup)
  cleanup
  ;;
*)
  echo "usage: $0 setup|cleanup DIR" >&2
  exit 2
  ;;
esac
