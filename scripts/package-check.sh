#!/bin/sh
# Builds the Debian package from an existing build folder, installs it with apt-get,
# starts the program the way its launcher entry does (on Xvfb), checks that its window
# opens and that closing it gives exit code 0, and removes the package again.
#   scripts/package-check.sh [build folder]
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

rm -f "$build"/vessmar_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/vessmar_*_*.deb)
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "./$package"

# The package goes again however the check ends.
trap 'DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y vessmar >/dev/null' EXIT

entry=$(dpkg -L vessmar | grep '^/usr/share/applications/.*\.desktop$')
desktop-file-validate "$entry"
command=$(sed -n 's/^Exec=//p' "$entry")
qt/tests/xprobe/smoke.sh "$build/qt/tests/xprobe/xprobe" "$(command -v "$command")" "$build/qt/tests/layout.json"
echo "package check passed"
