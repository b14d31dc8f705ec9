#!/bin/sh
# Builds vessmar and starts it, installing whatever Debian packages are missing. Without
# a display (no DISPLAY and no WAYLAND_DISPLAY) it starts on a private X server (Xvfb).
#   scripts/run.sh --web   builds the browser page and serves it on http://127.0.0.1:8000/
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh

if [ "${1:-}" = --web ]; then
    site=$(scripts/build-web.sh | tail -n 1)
    echo "Serving $site at http://127.0.0.1:8000/ (Ctrl+C ends)"
    # Python's own table lacks or misnames some of the types a browser insists on.
    exec python3 -c '
import functools, http.server, sys
handler = http.server.SimpleHTTPRequestHandler
handler.extensions_map.update({".wasm": "application/wasm", ".js": "text/javascript",
                               ".webmanifest": "application/manifest+json",
                               ".svg": "image/svg+xml"})
server = http.server.ThreadingHTTPServer(("127.0.0.1", 8000),
                                         functools.partial(handler, directory=sys.argv[1]))
server.serve_forever()' "$site"
fi

ensurePackages $BUILD_PACKAGES

# The preset "run" (CMakePresets.json) builds the program alone into build-run/.
cmake --preset run
cmake --build --preset run
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    ensurePackages xvfb xauth
    exec xvfb-run -a -s "-screen 0 1280x1024x24" build-run/qt/vessmar
fi
exec build-run/qt/vessmar
