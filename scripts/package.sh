#!/bin/sh
# Makes the release archives in build/packages, each with a .sha256 file
# beside it: for each target its build (scripts/build.sh, the same build tree
# the tests run on) and cpack's archive of its install tree, which carries
# the target's Python wheel; the wheel also goes beside the archives, with
# its own .sha256 file.
# usage: scripts/package.sh [TARGET...]
#   default: windows-i686 (the zip with the plug-in), windows-x86_64 (the zip
#   for 64-bit tools and Python) and linux-x86_64 (the tar.gz); on a Mac,
#   macos (the tar.gz of its layout)
set -eu
cd "$(dirname "$0")/.."
if [ $# = 0 ]; then
  if [ "$(uname)" = Darwin ]; then set -- macos; else set -- windows-i686 windows-x86_64 linux-x86_64; fi
fi
for target in "$@"; do
  echo "=== $target"
  scripts/build.sh "$target" >/dev/null
  mkdir -p build/packages
  log=build/packages/cpack-$target.log
  cpack --config "build/$target/CPackConfig.cmake" -B build/packages >"$log" 2>&1 || { cat "$log"; exit 1; }
  grep -E 'package: |checksum file: ' "$log"
  for wheel in "build/$target"/wheel/*.whl; do
    [ -f "$wheel" ] || continue
    cp "$wheel" build/packages/
    name=${wheel##*/}
    (cd build/packages && sha256sum "$name" >"$name.sha256")
    echo "wheel: build/packages/$name"
  done
done
