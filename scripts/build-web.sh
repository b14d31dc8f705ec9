#!/bin/sh
# Builds the browser page: the calculation as WebAssembly, the page from the layout table,
# the service worker, the manifest and the icons, into one folder that any static host
# can serve. Installs the Debian packages it is missing.
#   scripts/build-web.sh [DIR]   (default: build-web/site in the repository)
# DIR holds exactly the site afterwards: an earlier site in it is cleared first, so that no
# file a build no longer makes is left behind; a folder that holds anything else is refused.
# A relative DIR is taken from the folder the script is run in. A caller names DIR and
# reads the site there; the script prints the folder's path last for a reader.
set -eu
if [ -n "${1:-}" ]; then
    mkdir -p "$1"
    site=$(cd "$1" && pwd)
fi
cd "$(dirname "$0")/.."
site=${site:-$(pwd)/build-web/site}
. scripts/packages.sh
ensurePackages "$WEB_PACKAGES"
# terser, which minifies the page's scripts, as tools/minify/package-lock.json pins it.
ensureNodePackages tools/minify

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
# An earlier site has its service worker and its page; anything else is not ours to clear.
if [ -n "$(ls -A "$site")" ] && { [ ! -f "$site/sw.js" ] || [ ! -f "$site/index.html" ]; }; then
    echo "build-web.sh: $site holds files that are not a site; give an empty or new folder" >&2
    exit 1
fi
find "$site" -mindepth 1 -delete
cp build-web/build/web/site/* "$site/"
echo "$site"
