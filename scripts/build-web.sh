#!/bin/sh
# Builds the browser page: the calculation as WebAssembly, the page from the layout table,
# the service worker, the manifest and the icons, into one folder that any static host
# can serve. Installs the Debian packages it is missing. Prints the folder's path last.
#   scripts/build-web.sh [DIR]   (default: build-web/site)
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensurePackages "$WEB_PACKAGES"
# terser, which minifies the page's scripts, as tools/minify/package-lock.json pins it.
ensureNodePackages tools/minify

site=${1:-build-web/site}
# The preset "web" (CMakePresets.json) builds into build-web/build/. A folder configured
# before the page's build took WebAssembly's own exceptions (the toolchain's first flags
# stay in the cache) is configured afresh.
cache=build-web/build/CMakeCache.txt
if [ -f "$cache" ] && ! grep -q '^CMAKE_CXX_FLAGS:STRING=.*-fwasm-exceptions' "$cache"; then
    cmake --preset web --fresh >/dev/null
else
    cmake --preset web >/dev/null
fi
cmake --build --preset web
mkdir -p "$site"
cp build-web/build/web/site/* "$site/"
cd "$site" && pwd
