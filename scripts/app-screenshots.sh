#!/bin/sh
# Takes the installed app's screenshots again (web/tests/app-screenshots.mjs) from the page
# as built now, into web/screenshots/, where they are committed: the build copies them into
# the site as they are, so that a release does not depend on a browser's drawing.
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensurePackages chromium fonts-liberation
site=$(pwd)/build-web/site
scripts/build-web.sh "$site"
ensureNodePackages web/tests
node web/tests/app-screenshots.mjs "$site" web/screenshots
