#!/bin/sh
# Builds the browser page and prints its figures (bench/web.mjs): what a first visit
# loads, first paint against a floor page, the first possible press and a press's latency.
#   bench/web.sh [ROUNDS]   (default 21)
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensurePackages chromium
ensureNode
site=$(scripts/build-web.sh | tail -n 1)
(cd web/tests && npm ci --no-audit --no-fund --loglevel=error)
node bench/web.mjs "$site" "${1:-21}"
