#!/bin/sh
# Builds the browser page and prints Lighthouse's performance score and metrics on its
# phone and desktop presets (bench/lighthouse.mjs), the median of RUNS runs each.
#   bench/lighthouse.sh [RUNS]   (default 3)
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensurePackages chromium
ensureNode
site=$(pwd)/build-web/site
scripts/build-web.sh "$site"
ensureNodePackages web/tests
useTestNode
node bench/lighthouse.mjs "$site" "${1:-3}"
