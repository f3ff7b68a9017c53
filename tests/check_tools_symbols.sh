#!/bin/sh
# The POSIX tool library's visible symbols: exactly the functions its .def
# file lists (the C API of pellando_tools.h); the core's C++ symbols stay
# hidden, so that they clash with nothing in a tool's process.
# usage: check_tools_symbols.sh NM LIBRARY DEF-FILE
set -eu
nm=$1 library=$2 def=$3
fail() { echo "FAIL: $*"; exit 1; }
expected=$(sed -n '/^EXPORTS/,$p' "$def" | sed '1d; s/;.*//; s/[[:space:]]//g; /^$/d' | sort)
# ELF: the dynamic symbol table (-D); Mach-O: the external symbols (-g), C
# names with a leading underscore.
case $(od -An -tx1 -N4 "$library" | tr -d ' \n') in
  cffaedfe | cefaedfe | cafebabe)
    actual=$("$nm" -g -U "$library" | sed 's/^[0-9a-f]* [A-Za-z] //; s/^_//' | sort) ;;
  *) actual=$("$nm" -D --defined-only "$library" | sed 's/^[0-9a-f]* [A-Za-z] //' | sort) ;;
esac
[ "$actual" = "$expected" ] || fail "the visible symbols of $library differ from $def:
--- expected
$expected
--- actual
$actual"
echo "ok: $(echo "$actual" | wc -l) functions visible, nothing else"
