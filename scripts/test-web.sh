#!/bin/sh
# Tests web/hosting/serve.py as a host (web/hosting/test_serve.py). Builds the browser
# page and runs its tests in headless Chromium and Firefox ESR, driven
# by puppeteer-core, and in WebKitGTK's MiniBrowser on a private Xvfb, driven by
# selenium-webdriver (both pinned in web/tests/package-lock.json), with node's test runner;
# then the screen reader's test in Chromium and Firefox (web/tests/orca.py).
# Installs the Debian packages it is missing; the browsers' screenshots go to
# build-web/test-output/. VESSMAR_BROWSERS="chromium firefox webkit" (the default) names
# the browsers to run them in.
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensurePackages "$WEB_TEST_PACKAGES"
ensureNode
# The languages the page's tests start WebKit in (web/tests/support/webkit.mjs).
ensureLocales sv_SE.UTF-8 en_US.UTF-8

# The host's server (web/hosting/serve.py) on its own, as a host: no browser needed.
python3 web/hosting/test_serve.py

site=$(pwd)/build-web/site
scripts/build-web.sh "$site"
# The npm packages of the tests, without running their install scripts (none needs one),
# and the node that runs them (useTestNode in scripts/packages.sh: the build that
# tools/node/package-lock.json pins, not the machine's own).
ensureNodePackages web/tests
useTestNode
cd web/tests
# That node must be one that package.json's engines names (">=X.Y": node --test's
# --test-concurrency came in 20.10), so that a change of either is caught here.
node -e '
const wanted = require("./package.json").engines.node;
const [, major, minor] = /^>=(\d+)\.(\d+)$/.exec(wanted).map(Number);
const [haveMajor, haveMinor] = process.versions.node.split(".").map(Number);
if (haveMajor < major || (haveMajor === major && haveMinor < minor)) {
    console.error(`test-web.sh: node ${process.version} is older than web/tests/package.json needs (${wanted})`);
    process.exit(1);
}'
# The page's data with the layout table (page.json) is in the web build, beside the site.
# With no file named, node runs every *.test.mjs under web/tests (node_modules left out);
# support/ holds the files they share, which are not tests.
root=$(cd ../.. && pwd)
VESSMAR_SITE="$site" VESSMAR_WEB_BUILD="$root/build-web/build/web" \
    VESSMAR_ARTIFACTS="$root/build-web/test-output" node --test --test-concurrency=1
# What the screen reader Orca says on the page, in each browser (not headless); skipped,
# saying why, only when Orca cannot start.
mkdir -p "$root/build-web/test-output"
status=0
python3 orca.py "$site" "$root/build-web/build/web/page.json" \
    --log "$root/build-web/test-output/orca-debug.log" || status=$?
if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
    exit "$status"
fi
