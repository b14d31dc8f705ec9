#!/bin/sh
# Runs clang-tidy with the checks of .clang-tidy over the C++ sources of the given folders
# (their headers included), compiled as the build folder's compile_commands.json says,
# and fails on any finding. The test command runs it on every build that compiles one of
# our layers: calc/, form/ and qt/ natively, win32/ in the 64-bit Windows build, web/ in
# the browser page's build.
#   scripts/tidy.sh BUILD FOLDER... [-- CLANG-TIDY-ARGUMENT...]
# Cross builds add what clang needs to parse as that compiler does, e.g.
#   scripts/tidy.sh build-x86_64-w64-mingw32 win32 -- --extra-arg-before=--target=x86_64-w64-mingw32
set -eu
cd "$(dirname "$0")/.."
top=$(pwd)
build=$1
shift
folders=""
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    folders="$folders $1"
    shift
done
[ "${1:-}" = -- ] && shift

database="$build/compile_commands.json"
if [ ! -f "$database" ]; then
    echo "tidy.sh: $database is missing; configure $build first" >&2
    exit 1
fi

# Every source of these folders that the build compiles, tests included.
files=$(mktemp)
trap 'rm -f "$files"' EXIT
# shellcheck disable=SC2086
find $folders -name '*.cpp' | sort | while read -r file; do
    if grep -qF "\"file\": \"$top/$file\"" "$database"; then
        echo "$top/$file"
    fi
done >"$files"
count=$(wc -l <"$files")
if [ "$count" -eq 0 ]; then
    echo "tidy.sh: $build compiles no source of$folders" >&2
    exit 1
fi

# clang-tidy reads on with its defaults when .clang-tidy has an error: refuse that.
if clang-tidy --dump-config 2>&1 | grep -q "error:"; then
    clang-tidy --dump-config >/dev/null
    echo "tidy.sh: .clang-tidy has an error" >&2
    exit 1
fi

start=$(date +%s)
pattern=$(echo "$folders" | sed 's/^ //; s/ /|/g')
# Each file is one clang-tidy run; its findings are printed with the file's name and
# make the run fail (WarningsAsErrors in .clang-tidy).
if ! xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet \
        --header-filter="^$top/($pattern)/" "$@" <"$files"; then
    echo "tidy.sh: clang-tidy found faults in$folders (build $build)" >&2
    exit 1
fi
echo "tidy.sh: no finding in $count files of$folders ($(($(date +%s) - start)) s)"
