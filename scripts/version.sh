#!/bin/sh
# Prints the version of the source tree SOURCE (default: this one), as CMake has it: the
# root CMakeLists.txt defines it once, and its configure step writes vessmar-version.txt.
# Configures a bare build (the calculation alone, nothing compiled) in a temporary folder.
#   scripts/version.sh [SOURCE]
set -eu
source=${1:-$(dirname "$0")/..}
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
cmake -S "$source" -B "$probe" -G Ninja -DVESSMAR_WINDOW=OFF -DVESSMAR_TESTS=OFF \
    -DVESSMAR_BENCHMARKS=OFF >/dev/null
cat "$probe/vessmar-version.txt"
