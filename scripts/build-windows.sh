#!/bin/sh
# Builds the Windows program, 64-bit (x86_64) and 32-bit (i686), each with its downloads
# (a portable zip and an installer), installing the cross compilers and nsis when they
# are missing. Prints the path of each vessmar.exe, one per line; everything else goes to
# standard error.
#   scripts/build-windows.sh [DIR]   (default: build-windows)
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensurePackages cmake ninja-build g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix nsis >&2

dir=${1:-build-windows}
# The presets windows-x86_64 and windows-i686 (CMakePresets.json), each into
# DIR/<target>/ (-B overrides the preset's build-windows/<target>/).
for target in x86_64-w64-mingw32 i686-w64-mingw32; do
    build=$dir/$target
    cmake --preset "windows-${target%%-*}" -B "$build" >&2
    cmake --build "$build" >&2
    echo "$(cd "$build/win32" && pwd)/vessmar.exe"
done
