#!/bin/sh
# Builds the calculation's tests for every other target and runs them: x86-64 with
# clang, i686 and aarch64 Linux under qemu-user, x86_64 Windows under Wine, where the
# Windows program, its downloads and their tests are built and run too. The i686 Windows
# build is compiled only (these machines run no 32-bit Windows code); when it was built
# first, the 64-bit build's tests read back its program's resources too. WebAssembly's
# tests run under node, and then the browser page's tests (scripts/test-web.sh).
#   scripts/test-targets.sh [TARGET...]   (default: all of them)
# A TARGET is "clang" or the name of a file in cmake/toolchains/ without ".cmake".
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensurePackages $CROSS_PACKAGES

targets=${*:-"clang i686-linux-gnu aarch64-linux-gnu i686-w64-mingw32 x86_64-w64-mingw32 wasm32-emscripten"}
for target in $targets; do
    start=$(date +%s)
    build=build-$target
    if [ "$target" = clang ]; then
        CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DVESSMAR_WINDOW=OFF -DVESSMAR_BENCHMARKS=OFF
    else
        program32="$(pwd)/build-i686-w64-mingw32/win32/vessmar.exe"
        [ "$target" = x86_64-w64-mingw32 ] && [ -f "$program32" ] || program32=""
        cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$target.cmake" \
            -DVESSMAR_I686_PROGRAM="$program32"
    fi
    cmake --build "$build"
    if [ "$target" = i686-w64-mingw32 ]; then
        echo "$target: built, not run (no 32-bit Windows code runs here)"
    else
        ctest --test-dir "$build" --output-on-failure
    fi
    if [ "$target" = wasm32-emscripten ]; then
        scripts/test-web.sh
    fi
    echo "$target: $(($(date +%s) - start)) s"
done
