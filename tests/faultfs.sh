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
# Mounting needs root; elsewhere DIR/unavailable says why and the tests that
# need the mounts skip.
# usage: faultfs.sh setup|cleanup DIR
set -u
action=$1 dir=$2

locked_files="scene.ma mesh.obj target.obj"

cleanup() {
  for name in $locked_files; do
    mountpoint -q "$dir/locked/$name" 2>/dev/null && umount "$dir/locked/$name"
  done
  for mount in "$dir/full" "$dir/readonly" "$dir/locked" "$dir/room"; do
    mountpoint -q "$mount" 2>/dev/null && umount "$mount"
  done
  rm -rf "$dir"
}

case "$action" in
setup)
  cleanup
  mkdir -p "$dir/full" "$dir/readonly"
  if [ "$(id -u)" != 0 ] || ! mount -t tmpfs -o size=512k pellando-full "$dir/full" 2>/dev/null; then
    echo "cannot mount file systems here" >"$dir/unavailable"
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
  ;;
cleanup)
  cleanup
  ;;
*)
  echo "usage: $0 setup|cleanup DIR" >&2
  exit 2
  ;;
esac
