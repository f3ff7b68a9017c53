#!/bin/sh
# A host project finds the installed header and library, through the CMake
# package (find_package(Pellando), the target Pellando::Pellando and
# Pellando_LIBRARY) and through pkg-config: the tree is installed into a
# temporary prefix and tests/host-project is built against it, both ways, and
# run. A tool finds the tool library the same two ways (Pellando::Tools,
# pkg-config pellando-tools): tests/tools-c is built and run.
# usage: check_host_project.sh BUILD VERSION
set -eu
build=$1 version=$2
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }

# find_package, asking for this version.
cmake -S "$here/host-project" -B "$work/cmake-host" -DCMAKE_PREFIX_PATH="$work/prefix" \
  -DPELLANDO_WANTED="$version" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "find_package(Pellando $version) failed"; }
cmake --build "$work/cmake-host" >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "the host project does not build"; }
"$work/cmake-host/host" || fail "the host built with find_package does not load the library"
# The version file: a later major version is not this one.
if cmake -S "$here/host-project" -B "$work/cmake-later" -DCMAKE_PREFIX_PATH="$work/prefix" \
    -DPELLANDO_WANTED="$((${version%%.*} + 1))" >/dev/null 2>&1; then
  fail "find_package(Pellando $((${version%%.*} + 1))) accepts version $version"
fi

# pkg-config.
pc=$(find "$work/prefix" -name pellando.pc)
[ -n "$pc" ] || fail "the tree has no pellando.pc"
export PKG_CONFIG_PATH="${pc%/*}"
[ "$(pkg-config --modversion pellando)" = "$version" ] || fail "pkg-config says version $(pkg-config --modversion pellando)"
cc $(pkg-config --cflags pellando) -DPELLANDO_LIBRARY_FILE="\"$(pkg-config --variable=library pellando)\"" \
  -o "$work/pkg-config-host" "$here/host-project/host.c" -ldl || fail "the host does not build with pkg-config's flags"
"$work/pkg-config-host" || fail "the host built with pkg-config does not load the library"
# A tool: find_package's Pellando::Tools, then pkg-config pellando-tools. Each
# runs in a folder of its own.
cmake -S "$here/tools-c" -B "$work/cmake-tool" -DCMAKE_PREFIX_PATH="$work/prefix" \
  -DPELLANDO_WANTED="$version" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "find_package(Pellando) for a tool failed"; }
cmake --build "$work/cmake-tool" >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "the tool does not build"; }
mkdir "$work/run-cmake" "$work/run-pkg-config"
(cd "$work/run-cmake" && "$work/cmake-tool/tools_test") || fail "the tool built with find_package fails"
[ "$(pkg-config --modversion pellando-tools)" = "$version" ] ||
  fail "pkg-config says version $(pkg-config --modversion pellando-tools) for pellando-tools"
cc -std=c99 $(pkg-config --cflags pellando-tools) -DPELLANDO_EXPECTED_VERSION="\"$version\"" \
  -o "$work/pkg-config-tool" "$here/tools-c/tools_test.c" $(pkg-config --libs pellando-tools) \
  -Wl,-rpath,"$(pkg-config --variable=libdir pellando-tools)" || fail "the tool does not build with pkg-config's flags"
(cd "$work/run-pkg-config" && "$work/pkg-config-tool") || fail "the tool built with pkg-config fails"

# The manual's example of a tool in C (docs/c-api.md shows examples/crease_tool.c),
# built as it says and run on the examples.
cc $(pkg-config --cflags pellando-tools) -o "$work/crease-tool" "$here/../examples/crease_tool.c" \
  $(pkg-config --libs pellando-tools) -Wl,-rpath,"$(pkg-config --variable=libdir pellando-tools)" ||
  fail "examples/crease_tool.c does not build"
cp "$here/../examples/cube.obj" "$here/../examples/cube-deformed.ma" "$work/"
said=$("$work/crease-tool" "$work/cube.obj" "$work/cube-deformed.ma" pCube1) || fail "examples/crease_tool.c fails: $said"
[ "$said" = "10 crease edges written into pCubeShape1" ] || fail "examples/crease_tool.c says: $said"
echo "ok"
