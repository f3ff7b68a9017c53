#!/bin/bash
# The install tree as a user gets it: installed by cmake --install into a
# temporary prefix, or unpacked from the release archive that cpack makes of
# the build into a clean folder. It holds its files (an archive also its
# checksums, and nothing outside its top folder), and its pellando, run
# without --library, finds the library, tells the versions and transfers the
# creases of examples/, with the export and with its own subcommand; the
# CMake package and the pkg-config files find what the tree holds. For an
# installed tree also the order of the places the program looks in, and
# --library winning over them.
# usage: check_install_tree.sh OPTIONS [--] [RUNNER...]
#   --build DIR           the build tree
#   --archive NAME        check the archive NAME (else the installed tree)
#   --program PATH        the program, relative to the tree's top
#   --library PATH        the library, relative to the tree's top
#   --files "PATH..."     the other files the tree must hold (given more
#                         than once, all of them)
#   --examples DIR        the repository's examples/
#   --version VERSION     the project's version
#   --answer N            the library's answer to Version
#   --python DIR          also import the Python package from DIR (relative
#                         to the tree's top) with this machine's Python, and
#                         have it call both libraries
#   --python-windows DIR BITS
#                         a Windows tree's Python package in DIR: asked where
#                         it finds its libraries on Windows, it names the
#                         tree's DLLs, whose headers say BITS-bit, and it
#                         refuses them in a Python of the other bitness
#   --no-plugin           the tree delivers no plug-in library (the 64-bit
#                         Windows release): it must not hold it, nor
#                         pellando.pc, and find_package(Pellando COMPONENTS
#                         Plugin) must say so
#   --tools PATH LINK DEF the tool library, the file a tool links (on
#                         Windows its import library, else itself), both
#                         relative to the tree's top, and its export list
#   --tools-c "CC FLAGS..." also build tests/tools-c (the C API from C)
#                         against the tree's header and tool library with
#                         this compiler and these flags, and run it
#   --windows OBJDUMP DEF FORMAT
#                         Windows programs: paths handed to them become
#                         Z:\..., and the tree's .dll and .exe files get the
#                         static checks of check_windows_dll.sh
#   RUNNER                what runs the build's programs (qemu, wine), if not
#                         the machine itself. A Windows tree with no runner
#                         (the 32-bit one where wine32 cannot work) is
#                         checked statically only.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*"; exit 1; }

build= archive= program= library= files= examples= version= answer= python= objdump= def= format=
tools= tools_link= tools_def= tools_c= python_windows= python_bits= no_plugin=
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --archive) archive=$2; shift 2 ;;
    --program) program=$2; shift 2 ;;
    --library) library=$2; shift 2 ;;
    --files) files="${files:+$files }$2"; shift 2 ;;
    --examples) examples=$2; shift 2 ;;
    --version) version=$2; shift 2 ;;
    --answer) answer=$2; shift 2 ;;
    --python) python=$2; shift 2 ;;
    --python-windows) python_windows=$2 python_bits=$3; shift 3 ;;
    --no-plugin) no_plugin=1; shift ;;
    --tools) tools=$2 tools_link=$3 tools_def=$4; shift 4 ;;
    --tools-c) tools_c=$2; shift 2 ;;
    --windows) objdump=$2 def=$3 format=$4; shift 4 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
runner=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

native() { if [ -n "$objdump" ]; then printf 'Z:%s' "$1" | tr / '\\'; else printf '%s' "$1"; fi; }

# The tree: installed, or made by cpack and unpacked.
if [ -n "$archive" ]; then
  cpack --config "$build/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack failed"; }
  [ -f "$work/packages/$archive" ] || fail "cpack made $(ls "$work/packages" | tr '\n' ' '), not $archive"
  mkdir "$work/unpacked"
  (cd "$work/unpacked" && cmake -E tar xf "$work/packages/$archive")
  name=${archive%.zip}
  name=${name%.tar.gz}
  [ "$(ls -A "$work/unpacked")" = "$name" ] ||
    fail "$archive holds $(ls -A "$work/unpacked" | tr '\n' ' '), not one folder $name"
  top=$work/unpacked/$name
  (cd "$top" && sha256sum --quiet --strict -c SHA256SUMS.txt) || fail "the checksums of $archive do not match"
  listed=$(sed -n 's/^[0-9a-f]\{64\}  //p' "$top/SHA256SUMS.txt")
  held=$(cd "$top" && find . -type f ! -name SHA256SUMS.txt | sed 's|^\./||' | LC_ALL=C sort)
  [ "$listed" = "$held" ] || fail "SHA256SUMS.txt does not list exactly the files of $archive:
--- listed
$listed
--- held
$held"
else
  cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "cmake --install failed"; }
  top=$work/prefix
fi
for file in "$program" ${tools:+"$tools" "$tools_link"} $files; do
  [ -f "$top/$file" ] || fail "the tree has no $file"
done
pc_tools=$(find "$top" -name pellando-tools.pc)
pc_plugin=$(find "$top" -name pellando.pc)
if [ -n "$no_plugin" ]; then
  [ ! -e "$top/$library" ] || fail "the tree holds the plug-in library $library, which it does not deliver"
  [ -z "$pc_plugin" ] || fail "the tree holds ${pc_plugin#"$top/"}, but no plug-in library"
else
  [ -f "$top/$library" ] || fail "the tree has no $library"
  [ -n "$pc_plugin" ] || fail "the tree has no pellando.pc"
fi

# The CMake package: each component found where the tree holds it (and the
# plug-in refused, with the reason, where it does not), with the tree's files.
mkdir "$work/find-package"
cat >"$work/find-package/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.20)
project(FindPellando NONE)
find_package(Pellando $version EXACT REQUIRED COMPONENTS \${WANTED})
message(STATUS "tool library: \${Pellando_TOOLS_LIBRARY}")
message(STATUS "plug-in library: \${Pellando_LIBRARY}")
EOF
find_package() {
  set +e
  found=$(cmake -S "$work/find-package" -B "$work/find-package/$1" -DCMAKE_PREFIX_PATH="$top" -DWANTED="$1" 2>&1)
  status=$?
  set -e
}
find_package Tools
[ "$status" = 0 ] || fail "find_package(Pellando COMPONENTS Tools) fails on the tree:
$found"
[ "$(sed -n 's/^-- tool library: //p' <<<"$found")" -ef "$top/$tools" ] ||
  fail "find_package(Pellando) names another tool library: $found"
find_package Plugin
if [ -n "$no_plugin" ]; then
  # (CMake wraps the reason over lines.)
  [ "$status" != 0 ] && grep -q "has no plug-in library" <<<"$(tr -s ' \n' '  ' <<<"$found")" ||
    fail "find_package(Pellando COMPONENTS Plugin) on a tree without the plug-in says:
$found"
else
  [ "$status" = 0 ] && [ "$(sed -n 's/^-- plug-in library: //p' <<<"$found")" -ef "$top/$library" ] ||
    fail "find_package(Pellando COMPONENTS Plugin) on the tree says:
$found"
fi
# pkg-config: the tool library's folder holds the file a tool links, and the
# plug-in's file is the tree's.
[ -n "$pc_tools" ] || fail "the tree has no pellando-tools.pc"
[ "$(PKG_CONFIG_PATH=${pc_tools%/*} pkg-config --modversion pellando-tools)" = "$version" ] ||
  fail "pkg-config pellando-tools names another version"
[ -f "$(PKG_CONFIG_PATH=${pc_tools%/*} pkg-config --variable=libdir pellando-tools)/${tools_link##*/}" ] ||
  fail "pkg-config pellando-tools's libdir does not hold ${tools_link##*/}"
if [ -z "$no_plugin" ]; then
  [ "$(PKG_CONFIG_PATH=${pc_plugin%/*} pkg-config --variable=library pellando)" -ef "$top/$library" ] ||
    fail "pkg-config pellando names another library than $library"
fi

if [ -n "$python_windows" ]; then
  # This machine's Python reads the tree's package as a Windows Python would:
  # the places it looks in, and the bitness of what it finds there.
  answered=$(cd "$work" && PYTHONPATH="$top/$python_windows" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -c '
import sys
from pellando import library
bits = int(sys.argv[1])
tools = library.find(library.TOOLS, platform="win32", environ={})
binary = library.read_binary(tools)
print(tools)
print(binary.format, *sorted(binary.bits))
try:
    print(library.find(library.PLUGIN, platform="win32", environ={}))
except library.LibraryError as error:
    print(error)
try:
    library.check_bits(tools, 96 - bits)
except library.LibraryError as error:
    print(error)
' "$python_bits" 2>&1) || fail "the Python package of the tree cannot find its libraries: $answered"
  [ "$(sed -n 1p <<<"$answered")" -ef "$top/$tools" ] && [ "$(sed -n 2p <<<"$answered")" = "PE $python_bits" ] ||
    fail "the Python package of the tree finds: $answered"
  if [ -n "$no_plugin" ]; then
    grep -q "^cannot find the Pellando plug-in library ${library##*/}: " <<<"$(sed -n 3p <<<"$answered")" ||
      fail "the Python package of a tree without the plug-in says: $answered"
  else
    [ "$(sed -n 3p <<<"$answered")" -ef "$top/$library" ] || fail "the Python package of the tree finds: $answered"
  fi
  grep -q "^a $python_bits-bit library cannot be loaded into a $((96 - python_bits))-bit Python: " \
    <<<"$(sed -n 4p <<<"$answered")" ||
    fail "the Python package of the tree does not refuse its DLL in a Python of the other bitness: $answered"
fi

if [ -n "$objdump" ]; then
  # Every program and library of the tree: nothing but KERNEL32 and the C
  # runtime needed on the user's machine; the library's exports as listed.
  checked=
  while IFS= read -r binary; do
    exports=-
    [ "$binary" = "$top/$library" ] && exports=$def
    [ -n "$tools" ] && [ "$binary" = "$top/$tools" ] && exports=$tools_def
    sh "$here/check_windows_dll.sh" "$objdump" "$binary" "$exports" "$format" >"$work/static.log" ||
      { cat "$work/static.log"; exit 1; }
    checked="$checked ${binary#"$top/"}"
  done < <(find "$top" -type f \( -iname '*.exe' -o -iname '*.dll' \))
  if [ ${#runner[@]} = 0 ]; then
    echo "ok: files${archive:+, checksums} and static checks of$checked; not run (no wine32 here)"
    exit 0
  fi
fi

# run ARGUMENTS...: the tree's program; its output (CR removed) in $output,
# its exit status in $status.
run() {
  set +e
  output=$("${runner[@]}" "$top/$program" "$@" 2>&1)
  status=$?
  set -e
  output=${output//$'\r'/}
}
# expect STATUS PATTERN ARGUMENTS...: the exit status, and a line of the
# output matching the pattern.
expect() {
  local want=$1 pattern=$2
  shift 2
  run "$@"
  [ "$status" = "$want" ] || fail "exit status $status, not $want: pellando $*
$output"
  grep -Eq -- "$pattern" <<<"$output" || fail "no line matching '$pattern': pellando $*
$output"
}
# The library file --version names, as the program names it.
loaded() {
  run --version
  [ "$status" = 0 ] || fail "pellando --version: exit status $status
$output"
  sed -n 's/^library \(.*\): Version .*$/\1/p' <<<"$output"
}

# The versions, and crease transfers on copies of the examples: the
# program's own, and the export's through the plug-in library.
expect 0 "^pellando $version\$" --version
mkdir "$work/subcommand"
cp "$examples/cube.obj" "$examples/cube.ma" "$work/subcommand/"
expect 0 '^result +3: scene written; number of groups$' creases "$(native "$work/subcommand/cube.obj")" \
  "$(native "$work/subcommand/cube.ma")" --smoothing-groups
grep -q '^  setAttr ".cd" -type "dataPolyComponent" Index_Data Edge 10' "$work/subcommand/cube.ma" ||
  fail "pellando creases wrote no new crease statement into cube.ma"
if [ -n "$no_plugin" ]; then
  expect 0 "^pellando version: pellando call needs a library; the subcommands do not\$" --version
else
  expect 0 "^library .*: Version $answer\$" --version
  cp "$examples/cube.obj" "$examples/cube.ma" "$work/"
  expect 0 '^3: scene written; number of groups$' GetCreases "$(native "$work/cube.obj")" 1 "$(native "$work/cube.ma")"
  cmp -s "$work/cube.ma" "$work/subcommand/cube.ma" || fail "GetCreases and pellando creases wrote different scenes"
fi
if [ -n "$python" ]; then
  answered=$(cd "$work" && PYTHONPATH="$top/$python" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -c '
import sys
import pellando, pellando.plugin
print(pellando.load()); print(pellando.version()); print(pellando.plugin.load()); print(pellando.plugin.version())
print(pellando.transfer_creases(sys.argv[1], sys.argv[2], dry_run=True).written)' \
    "$examples/cube.obj" "$examples/cube.ma" 2>&1) ||
    fail "the Python package of the tree cannot load the libraries: $answered"
  [ "$(sed -n 1p <<<"$answered")" -ef "$top/$tools" ] && [ "$(sed -n 2p <<<"$answered")" = "$version" ] &&
    [ "$(sed -n 3p <<<"$answered")" -ef "$top/$library" ] && [ "$(sed -n 4p <<<"$answered")" = "$answer" ] &&
    [ "$(sed -n 5p <<<"$answered")" = 6 ] || fail "the Python package of the tree answers: $answered"
fi
if [ -n "$tools_c" ]; then
  # A C tool built against the tree's header and tool library, as a tool
  # developer builds one, run where the tree's programs run.
  mkdir "$work/tools-c"
  if [ -n "$objdump" ]; then
    linked=("$top/$tools_link")
    runner_tools=(env WINEPATH="$(native "$top/${tools%/*}")" "${runner[@]}")
    exe=tools_test.exe
  else
    linked=("$top/$tools_link" "-Wl,-rpath,$top/${tools%/*}")
    runner_tools=("${runner[@]}")
    exe=tools_test
  fi
  # shellcheck disable=SC2086
  $tools_c -std=c99 -I"$top/include" -DPELLANDO_EXPECTED_VERSION="\"$version\"" -o "$work/tools-c/$exe" \
    "$here/tools-c/tools_test.c" "${linked[@]}" >"$work/tools-c.log" 2>&1 ||
    { cat "$work/tools-c.log"; fail "tests/tools-c does not build against the tree"; }
  (cd "$work/tools-c" && "${runner_tools[@]}" "./$exe") >"$work/tools-c.log" 2>&1 ||
    { cat "$work/tools-c.log"; fail "tests/tools-c fails against the tree's tool library"; }
  grep -Eq '^[0-9]+ passed, 0 failed' "$work/tools-c.log" || { cat "$work/tools-c.log"; fail "tests/tools-c said no verdict"; }
fi
if [ -n "$archive" ]; then
  echo "ok: $archive"
  exit 0
fi

# Where the installed program looks, in order: beside itself, the install's
# library folder, the system's search (LD_LIBRARY_PATH; PATH under wine).
library_name=${library##*/}
program_dir=$top/${program%/*}
installed=("${runner[@]}")
search_also() {
  if [ -n "$objdump" ]; then
    runner=(env WINEPATH="$(native "$1")" "${installed[@]}")
  else
    runner=(env LD_LIBRARY_PATH="$1" "${installed[@]}")
  fi
}
is_installed() {
  if [ -n "$objdump" ]; then [ "$1" = "$(native "$top/$library")" ]; else [ "$1" -ef "$top/$library" ]; fi
}
mkdir "$work/elsewhere"
cp "$top/$library" "$work/elsewhere/"
search_also "$work/elsewhere"
is_installed "$(loaded)" || fail "--version names $(loaded), not the installed $library"
if [ "$program_dir/$library_name" != "$top/$library" ]; then
  cp "$top/$library" "$program_dir/"
  [ "$(loaded)" = "$(native "$program_dir/$library_name")" ] ||
    fail "a library beside the program does not come first: --version names $(loaded)"
  rm "$program_dir/$library_name"
fi
# --library wins, and a missing one is not replaced by another.
chosen=$(native "$work/elsewhere/$library_name")
run --library "$chosen" --version
grep -Fxq "library $chosen: Version $answer" <<<"$output" || fail "--library $chosen does not win:
$output"
expect 2 'pellando: ' --library "$(native "$work/missing/$library_name")" Version
# Not in the tree: the system's search, and when that fails too, every place named.
rm "$top/$library"
expect 0 "^library $library_name: Version $answer\$" --version
runner=("${installed[@]}")
expect 2 'cannot load the library from any of these places' Version
grep -Fq -- "$(native "$program_dir/$library_name")" <<<"$output" || fail "the error does not name the program's folder:
$output"
[ "$program_dir/$library_name" = "$top/$library" ] || grep -Fq -- "/${library%/*}/$library_name" <<<"$output" ||
  fail "the error does not name the install's library folder:
$output"
grep -Fq -- "$library_name (the system's search)" <<<"$output" || fail "the error does not name the system's search:
$output"
echo "ok: installed tree"
