#!/bin/sh
# Builds vessmar and starts it, installing whatever Debian packages are missing. Without
# a display (no DISPLAY and no WAYLAND_DISPLAY) it starts on a private X server (Xvfb).
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensurePackages $BUILD_PACKAGES

cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESSMAR_TESTS=OFF -DVESSMAR_BENCHMARKS=OFF
cmake --build build-run --target vessmar
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    ensurePackages xvfb xauth
    exec xvfb-run -a -s "-screen 0 1280x1024x24" build-run/qt/vessmar
fi
exec build-run/qt/vessmar
