#!/bin/sh
# Builds vessmar and starts it, installing whatever Debian packages are missing. Without
# a display (no DISPLAY and no WAYLAND_DISPLAY) it starts on a private X server (Xvfb).
#   scripts/run.sh --web   builds the browser page and serves it on http://127.0.0.1:8000/
#                          with the headers of web/hosting/_headers
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh

if [ "${1:-}" = --web ]; then
    site=$(pwd)/build-web/site
    scripts/build-web.sh "$site"
    # With the headers a host should send (web/hosting/_headers).
    exec python3 web/hosting/serve.py "$site"
fi

ensurePackages "$BUILD_PACKAGES"

# The preset "run" (CMakePresets.json) builds the program alone into build-run/.
cmake --preset run
cmake --build --preset run
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    ensurePackages xvfb xauth
    exec xvfb-run -a -s "-screen 0 1280x1024x24" build-run/qt/vessmar
fi
exec build-run/qt/vessmar
