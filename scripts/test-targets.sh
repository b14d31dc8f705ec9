#!/bin/sh
# Builds the calculation's tests for every other target and runs them: x86-64 with
# clang, i686 and aarch64 Linux under qemu-user, x86_64 Windows under Wine, where the
# Windows program, its downloads and their tests are built and run too. Of the i686
# Windows build only the program is compiled (these machines run no 32-bit Windows
# code), and the 64-bit build's tests read back its resources too. WebAssembly's
# tests run under node, and then the browser page's tests (scripts/test-web.sh).
#   scripts/test-targets.sh [TARGET...]   (default: all of them)
# A TARGET is "clang" or the name of a file in cmake/toolchains/ without ".cmake".
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensurePackages "$CROSS_PACKAGES"

# clang-tidy parses a cross build's sources as its compiler does. mingw-w64's GCC: the
# target, and GCC's own C++ library headers, which clang does not find by itself.
win32TidyArguments() {
    echo "--extra-arg-before=--target=x86_64-w64-mingw32"
    x86_64-w64-mingw32-g++-posix -x c++ -E -v /dev/null 2>&1 |
        sed -n '/<\.\.\.> search starts here:/,/End of search list\./p' | grep '/c++' |
        sed 's/^ */--extra-arg=-isystem/'
}
# em++ runs Debian's clang, the same as clang-tidy's, with the flags it prints with
# --cflags; of those, the code generator's (-mllvm) and -fignore-exceptions (the build
# has -fexceptions) are left out.
webTidyArguments() {
    NODE_PATH=/usr/share/nodejs em++ --cflags |
        sed 's/-mllvm [^ ]*//g; s/-target \([^ ]*\)/--target=\1/; s/-fignore-exceptions//' |
        tr ' ' '\n' | grep -v '^$' | sed 's/^/--extra-arg=/'
}

targets=${*:-"clang i686-linux-gnu aarch64-linux-gnu i686-w64-mingw32 x86_64-w64-mingw32 wasm32-emscripten"}
for target in $targets; do
    start=$(date +%s)
    # Each target is a preset of CMakePresets.json, building into build-$target/.
    if [ "$target" = x86_64-w64-mingw32 ]; then
        program32="$(pwd)/build-i686-w64-mingw32/win32/vessmar.exe"
        [ -f "$program32" ] || program32=""
        cmake --preset "$target" -DVESSMAR_I686_PROGRAM="$program32"
    else
        cmake --preset "$target"
    fi
    if [ "$target" = i686-w64-mingw32 ]; then
        # The program alone, for the 64-bit build's tests to read its resources; its zip
        # and installer are built by every release (scripts/tests/release_test.sh).
        cmake --build --preset "$target" --target vessmar
        echo "$target: the program built, not run (no 32-bit Windows code runs here)"
    else
        cmake --build --preset "$target"
        ctest --preset "$target"
    fi
    case $target in
    x86_64-w64-mingw32)
        # clang-tidy on the Win32 front end, parsed as mingw-w64's GCC compiles it.
        # shellcheck disable=SC2046
        scripts/tidy.sh "build-$target" win32 -- $(win32TidyArguments)
        ;;
    wasm32-emscripten)
        scripts/test-web.sh
        # clang-tidy on the browser front end, in the page's own build.
        # shellcheck disable=SC2046
        scripts/tidy.sh build-web/build web -- $(webTidyArguments)
        ;;
    esac
    echo "$target: $(($(date +%s) - start)) s"
done
