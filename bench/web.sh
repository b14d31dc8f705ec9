#!/bin/sh
# Builds the browser page and prints its figures (bench/web.mjs): what a first visit
# loads, first paint against a floor page, the first possible press and a press's latency,
# then first paint and the first possible press on a simulated slow phone, against the
# page of an earlier build's site folder when one is given (e.g. main's, built with
# scripts/build-web.sh there).
#   bench/web.sh [ROUNDS [EARLIER_SITE]]   (default 21 rounds; a third as many slow)
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensurePackages chromium
ensureNode
site=$(pwd)/build-web/site
scripts/build-web.sh "$site"
ensureNodePackages web/tests
# The node the page's tests run on (tools/node), whatever the machine has.
useTestNode
node bench/web.mjs "$site" "${1:-21}" ${2:+"$2"}
