#!/bin/sh
# Checks that the library, the program and the public headers keep the
# layout of .clang-format; `clang-format -i FILE` mends a file that drifts.
set -eu
cd "$(dirname "$0")/.."
find src cli include -name "*.cpp" -o -name "*.h" | sort | xargs clang-format --dry-run --Werror
