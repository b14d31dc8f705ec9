#!/bin/sh
# Builds the browser page: the calculation as WebAssembly, the page from the layout table,
# the service worker, the manifest and the icons, into one folder that any static host
# can serve. Installs the Debian packages it is missing. Prints the folder's path last.
#   scripts/build-web.sh [DIR]   (default: build-web/site)
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensurePackages $WEB_PACKAGES

site=${1:-build-web/site}
cmake -S . -B build-web/build -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/wasm32-emscripten.cmake \
    -DVESSMAR_WINDOW=ON -DVESSMAR_TESTS=OFF -DVESSMAR_BENCHMARKS=OFF >/dev/null
cmake --build build-web/build
mkdir -p "$site"
cp build-web/build/web/site/* "$site/"
cd "$site" && pwd
