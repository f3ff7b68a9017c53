#!/bin/sh
# GetCreases of the Windows DLLs under wine, the Windows side of
# creases_bench: on the same generated grid mesh and scene, each round runs in
# turn a plain read of both files, GetCreases of each DLL and fast_obj's
# Windows build loading the mesh, each timed inside its own process
# (bench/windows_bench.cpp; fast_obj's program times itself), so that wine's
# start-up is not counted. Prints the medians over the rounds, the medians of
# the rounds' ratios, and the goal.
#
# usage: bench/wine-bench.sh [--quads N] [--dll PATH]... [BUILD-DIR]...
#   BUILD-DIR   a Windows build made with -DPELLANDO_BENCH=ON; by default
#               build/windows-x86_64 (under wine64) and build/windows-i686
#               (under wine32, where this machine runs 32-bit x86 code).
#   --quads N   a grid of N x N quads instead of 2000 x 2000, for a quick run.
#   --dll PATH  also time this DLL (a previous build, say) on the same files
#               in the same rounds, with the build of its own bitness; may be
#               given more than once.
# Environment:
#   BENCH_ROUNDS     rounds (default 3)
#   BENCH_DIR        where the files are generated (default /tmp)
#   BENCH_KEEP       keep them, in BENCH_DIR/pellando-wine-bench-N, and reuse
#                    them when they are there
#   PELLANDO_ANCHORS where fast_obj's programs are (default ../shared/anchors
#                    beside the project's folder); without it its row is left out
# The files are generated natively by creases_bench --generate, built for that
# in build/bench-generator. Each build runs under its own wine prefix
# (BUILD-DIR/wine-bench) and server, started once and stopped at the end.
set -u
cd "$(dirname "$0")/.." || exit 1
root=$(pwd)

quads=2000
dlls=
builds=
while [ $# -gt 0 ]; do
  case "$1" in
    --quads) quads=${2:-}; [ $# -ge 2 ] && shift 2 || shift ;;
    --dll)
      [ -f "${2:-}" ] || { echo "wine-bench.sh: no DLL ${2:-}" >&2; exit 2; }
      case "$2" in *[[:space:]]*) echo "wine-bench.sh: a DLL's path may hold no blanks: $2" >&2; exit 2 ;; esac
      dlls="$dlls
$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
      shift 2 ;;
    -*) sed -n '10,17s/^# \{0,1\}//p' "$0" >&2; exit 2 ;;
    *) builds="$builds
$1"; shift ;;
  esac
done
case "$quads" in
  '' | *[!0-9]* | 0) echo "wine-bench.sh: --quads wants a positive whole number" >&2; exit 2 ;;
esac
[ -n "$builds" ] || builds="
build/windows-x86_64
build/windows-i686"
rounds=${BENCH_ROUNDS:-3}
case "$rounds" in '' | *[!0-9]* | 0) rounds=1 ;; esac
anchors=${PELLANDO_ANCHORS:-$root/../shared/anchors}
server=/usr/lib/wine/wineserver

# What the script leaves behind: nothing but a kept BENCH_DIR folder.
servers=
scratch=
files=
cleanup() {
  for prefix in $servers; do WINEPREFIX=$prefix "$server" -k 2>/dev/null; done
  [ -n "$scratch" ] && rm -rf "$scratch"
  [ -n "$files" ] && [ -z "${BENCH_KEEP:-}" ] && rm -rf "$files"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# "8664" for an x86_64 PE file, "014c" for an i386 one.
Machine() {
  header=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ')
  [ -n "$header" ] && od -An -tx2 -j$((header + 4)) -N2 "$1" | tr -d ' '
}

# Z:\path\to\file: wine's name for a file under /.
WindowsPath() {
  printf 'Z:%s\n' "$1" | sed 's|/|\\|g'
}

# The middle line's value of a file of numbers (the mean of the two middle ones).
Median() {
  sort -g "$1" | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2];
                                          else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The median over the rounds of A / B, two files of a number a round.
MedianRatio() {
  paste "$1" "$2" | awk '{ print $1 / $2 }' >"$scratch/ratios"
  Median "$scratch/ratios" | awk '{ printf "%.2f\n", $1 }'
}

# The word after KEY in a line of "key value" pairs.
Field() {
  printf '%s\n' "$1" | awk -v key="$2" '{ for (i = 1; i < NF; i += 2) if ($i == key) print $(i + 1) }'
}

# A run's call_s to three decimals, for the lines of the rounds.
Seconds() {
  Field "$1" call_s | awk '{ printf "%.3f\n", $1 }'
}

status=0
# --- The builds that can run here, the others skipped in one line each.
todo=
for build in $builds; do
  name=$(basename "$build")
  if [ ! -f "$build/bin/windows_bench.exe" ] || [ ! -f "$build/bin/libPellandoDLL03.dll" ]; then
    echo "$name: no $build/bin/windows_bench.exe (scripts/build.sh $name -DPELLANDO_BENCH=ON makes it); skipped"
  elif [ "$(Machine "$build/bin/libPellandoDLL03.dll")" = 014c ] && ! scripts/native-i386.sh; then
    echo "$name: this machine does not run 32-bit x86 code natively, so not under wine32 either; skipped"
  elif [ "$(Machine "$build/bin/libPellandoDLL03.dll")" = 014c ] && [ ! -x /usr/lib/wine/wine ]; then
    echo "$name: wine32 is not installed (scripts/install-deps.sh installs it); skipped"
  else
    todo="$todo $(cd "$build" && pwd)"
  fi
done
[ -n "$todo" ] || exit 1

# --- The files, generated once natively (or found kept from a run before).
base=${BENCH_DIR:-/tmp}
mkdir -p "$base" && base=$(cd "$base" && pwd) || exit 1
if [ -n "${BENCH_KEEP:-}" ]; then
  folder=$base/pellando-wine-bench-$quads
  mkdir -p "$folder" || exit 1
else
  folder=$(mktemp -d "$base/pellando-wine-bench-XXXXXX") || exit 1
  files=$folder
fi
dllCount=$(printf '%s\n' "$dlls" | grep -c .)
# About 171 bytes a quad for the mesh, 121 for the scene and each DLL's copy.
need=$((quads * quads / 1024 * (171 + 121 * (2 + dllCount)) / 1024 + 64))
free=$(df -Pk "$folder" | awk 'NR == 2 { print int($4 / 1024) }')
if [ ! -f "$folder/grid.txt" ]; then
  if [ "$free" -lt "$need" ]; then
    echo "wine-bench.sh: $folder has $free MiB free; the files need about $need MiB" >&2
    exit 1
  fi
  generator=build/bench-generator
  mkdir -p build
  echo "generating the files with creases_bench --generate (built in $generator)"
  { cmake -S . -B "$generator" -DCMAKE_BUILD_TYPE=Release -DPELLANDO_TESTS=OFF -DPELLANDO_BENCH=ON &&
    cmake --build "$generator" --target creases_bench -j2; } >"$generator.log" 2>&1 || {
    cat "$generator.log" >&2
    exit 1
  }
  "$generator/bin/creases_bench" --generate "$folder" "$quads" >"$folder/grid.new" &&
    mv "$folder/grid.new" "$folder/grid.txt" || exit 1
else
  echo "reusing the files in $folder"
fi
info=$(cat "$folder/grid.txt")
groups=$(Field "$info" groups)
objBytes=$(Field "$info" obj_bytes)
sceneBytes=$(Field "$info" scene_bytes)
obj=$(WindowsPath "$folder/grid.obj")
scene=$(WindowsPath "$folder/grid.ma")
scratch=$(mktemp -d "$folder/run-XXXXXX") || exit 1

# --- One build: its DLL and the --dll ones of its bitness, round by round.
ran=0
Bench() {
  build=$1
  name=$(basename "$build")
  exe=$build/bin/windows_bench.exe
  own=$build/bin/libPellandoDLL03.dll
  machine=$(Machine "$own")
  if [ "$machine" = 014c ]; then
    bits=32 wine=wine32 loader=fastobj_i686.exe arch=win32
  else
    bits=64 wine=wine64 loader=fastobj_x86_64.exe arch=win64
  fi
  prefix=$build/wine-bench
  mkdir -p "$prefix"
  # One server for all the runs, started detached (see cmake/wine-run.sh).
  WINEPREFIX=$prefix WINEARCH=$arch setsid -w "$server" -p </dev/null >/dev/null 2>&1
  servers="$servers $prefix"
  Run() {
    PELLANDO_WINE_BITS=$bits WINEPREFIX=$prefix PELLANDO_WINE32_PREFIX=$prefix sh "$root/cmake/wine-run.sh" "$@"
  }

  # Each DLL rewrites a copy of its own, so that one DLL's mistakes do not
  # reach another's input; the copies' rewrites write the same content again.
  list="$own"
  for dll in $dlls; do
    if [ "$dll" = "$own" ]; then
      echo "  --dll $dll: this build's own DLL; timed once"
    elif [ "$(Machine "$dll")" = "$machine" ]; then
      list="$list $dll"
    else
      echo "  --dll $dll: not a DLL for $wine; left out"
    fi
  done
  count=0
  for dll in $list; do
    count=$((count + 1))
    cp "$folder/grid.ma" "$scratch/$name-$count.ma" || { status=1; return; }
  done
  fastobj=$anchors/$loader
  [ -f "$fastobj" ] || { echo "  fast_obj left out: no $fastobj"; fastobj=; }

  # Warm: the files in the page cache and on the disk, the prefix made.
  sync
  cat "$folder/grid.obj" "$folder/grid.ma" "$scratch/$name"-*.ma >/dev/null
  Run "$exe" read "$obj" "$scene" >/dev/null || { echo "$name: windows_bench does not run under $wine" >&2; status=1; return; }

  rm -f "$scratch/$name".*
  # A run that fails or answers wrongly ends the build's rounds: its
  # figures would mean nothing.
  Failed() {
    echo "  round $round: $1 failed: ${2:-no output}; the rounds of $name stop here"
    status=1
    WINEPREFIX=$prefix "$server" -k 2>/dev/null
    rm -f "$scratch/$name"-*.ma
  }
  round=1
  while [ "$round" -le "$rounds" ]; do
    line=$(Run "$exe" read "$obj" "$scene") && [ "$(Field "$line" bytes)" = $((objBytes + sceneBytes)) ] ||
      { Failed "the plain read (of $((objBytes + sceneBytes)) bytes)" "$line"; return; }
    Field "$line" call_s >>"$scratch/$name.read"
    report="round $round: read $(Seconds "$line") s"
    # What any safe rewrite of the scene costs at least: a copy put on the disk.
    line=$(Run "$exe" copy "$scene" "$(WindowsPath "$scratch/$name-copy.ma")") &&
      [ "$(Field "$line" bytes)" = "$sceneBytes" ] || { Failed "the synced copy of the scene" "$line"; return; }
    rm -f "$scratch/$name-copy.ma"
    Field "$line" call_s >>"$scratch/$name.copy"
    report="$report, synced copy $(Seconds "$line") s"
    # Every other round the DLLs run in the opposite order: a run that writes
    # and syncs hundreds of megabytes may slow the one after it.
    order=$(i=1; for dll in $list; do echo "$i $dll"; i=$((i + 1)); done)
    [ $((round % 2)) -eq 0 ] && order=$(printf '%s\n' "$order" | sort -rn)
    printf '%s\n' "$order" >"$scratch/order"
    while read -r i dll; do
      line=$(Run "$exe" creases "$(WindowsPath "$dll")" "$obj" "$(WindowsPath "$scratch/$name-$i.ma")") &&
        [ "$(Field "$line" result)" = "$groups" ] ||
        { Failed "GetCreases of $dll (expected result $groups)" "$line"; return; }
      Field "$line" call_s >>"$scratch/$name.dll$i"
      Field "$line" peak_mib >>"$scratch/$name.peak$i"
      report="$report, GetCreases #$i $(Seconds "$line") s"
    done <"$scratch/order"
    if [ -n "$fastobj" ]; then
      line=$(Run "$fastobj" "$obj") && [ "$(Field "$line" faces)" = $((quads * quads)) ] ||
        { Failed "fast_obj (expected $((quads * quads)) faces)" "$line"; return; }
      Field "$line" call_s >>"$scratch/$name.fastobj"
      report="$report, fast_obj $(Seconds "$line") s"
    fi
    echo "  $report"
    round=$((round + 1))
  done
  WINEPREFIX=$prefix "$server" -k 2>/dev/null
  rm -f "$scratch/$name"-*.ma

  echo "$name under $wine: GetCreases on $quads x $quads quads in $groups groups:" \
    "OBJ $(awk "BEGIN { printf \"%.1f\", $objBytes / 1e6 }") MB," \
    "scene $(awk "BEGIN { printf \"%.1f\", $sceneBytes / 1e6 }") MB; $rounds rounds, medians"
  Row() {  # what, seconds, bytes, peak
    awk -v what="$1" -v s="$2" -v b="$3" -v peak="$4" \
      'BEGIN { printf "  %-44s %8.3f s %9.1f MB/s %s\n", what, s, b / 1e6 / s, peak == "" ? "" : sprintf("%8.1f MiB", peak) }'
  }
  read=$(Median "$scratch/$name.read")
  Row "plain read, both files" "$read" $((objBytes + sceneBytes)) ""
  Row "scene copied and synced" "$(Median "$scratch/$name.copy")" "$sceneBytes" ""
  if [ -n "$fastobj" ]; then Row "fast_obj loading the OBJ" "$(Median "$scratch/$name.fastobj")" "$objBytes" ""; fi
  i=1
  for dll in $list; do
    label="GetCreases, #$i"
    [ "$i" = 1 ] && label="GetCreases, #1 (this build)"
    peak=$(sort -g "$scratch/$name.peak$i" | tail -n 1)
    Row "$label" "$(Median "$scratch/$name.dll$i")" $((objBytes + sceneBytes)) "$peak"
    i=$((i + 1))
  done
  i=1
  for dll in $list; do
    echo "  #$i $dll"
    i=$((i + 1))
  done
  i=1
  for dll in $list; do
    line="  GetCreases #$i / plain read: $(MedianRatio "$scratch/$name.dll$i" "$scratch/$name.read")"
    [ -n "$fastobj" ] && line="$line; / fast_obj load: $(MedianRatio "$scratch/$name.dll$i" "$scratch/$name.fastobj")"
    [ "$i" -gt 1 ] && line="$line; #1 / #$i: $(MedianRatio "$scratch/$name.dll1" "$scratch/$name.dll$i")"
    echo "$line"
    i=$((i + 1))
  done
  echo "  synced copy of the scene / plain read: $(MedianRatio "$scratch/$name.copy" "$scratch/$name.read")"
  echo "  goal: at most 1.0x fast_obj's load and at most 2.5x the plain read"
  ran=$((ran + 1))
}

for build in $todo; do
  Bench "$build"
done
[ "$ran" -eq "$(echo $todo | wc -w)" ] || status=1
exit $status
