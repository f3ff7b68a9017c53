#!/bin/sh
# The POSIX library's visible symbols: the plug-in functions, the workers and
# helpers C++ callers use, the open folder and Pellando::HelloWorld -- but not
# PellandoPriv::HelloWorldPriv.
# usage: check_posix_symbols.sh NM LIBRARY NAME...
set -eu
nm=$1 library=$2
shift 2
fail() { echo "FAIL: $*"; exit 1; }
# An ELF library's loader sees its dynamic symbol table (-D). A Mach-O one
# (macOS) has none by that name: the loader sees its external symbols (-g),
# C names with a leading underscore.
case $(od -An -tx1 -N4 "$library" | tr -d ' \n') in
  cffaedfe | cefaedfe | cafebabe)
    symbols=$("$nm" -g -U -C "$library" | sed 's/^[0-9a-f]* [A-Za-z] //; s/^_//') ;;
  *) symbols=$("$nm" -D --defined-only -C "$library" | sed 's/^[0-9a-f]* [A-Za-z] //') ;;
esac
for name in "$@"; do
  printf '%s\n' "$symbols" | grep -Eq "^${name}(\(|$)" || fail "$name is not visible in $library"
done
if printf '%s\n' "$symbols" | grep -q 'HelloWorldPriv'; then
  fail "PellandoPriv::HelloWorldPriv is visible in $library"
fi
echo "ok: $# names visible, HelloWorldPriv hidden"
