#!/bin/sh
# Builds vessmar and runs every test, on this machine and for the other targets,
# installing whatever Debian packages are missing.
#   scripts/test.sh           the code's habits (scripts/lint.sh), every test, clang-tidy,
#                             every target, the release
#   scripts/test.sh --quick   the inner loop: builds and runs the native calc/, form/ and
#                             Qt tests but the endurance run and Orca (ctest --preset quick);
#                             no lint.sh (about 10 s of processor time, and npm the first
#                             time): the pre-commit hook (scripts/install-hooks.sh) checks
#                             each commit's files instead
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
case "${1:-}" in
--quick) quick=true ;;
"") quick=false ;;
*)
    echo "usage: scripts/test.sh [--quick]" >&2
    exit 2
    ;;
esac
# The layout, lint and test-name checks first: they take seconds, the build minutes; and
# that each of them finds what it is for.
if ! $quick; then
    scripts/lint.sh
    scripts/tests/lint_test.sh
fi
ensurePackages "$BUILD_PACKAGES" "$TEST_PACKAGES"

# The presets are in CMakePresets.json; "test" builds into build/.
cmake --preset test
cmake --build --preset test
if $quick; then
    exec ctest --preset quick
fi
ctest --preset test

# clang-tidy on the calculation, the form and the Qt front end (win32/ and web/ are
# checked in their cross builds by test-targets.sh).
scripts/tidy.sh build calc form qt

# The calculation on every other target: clang, 32-bit x86, ARM64 and Windows.
scripts/test-targets.sh

# Every download of a release from the committed tree, signed with a throw-away
# certificate, and its sums.
scripts/tests/release_test.sh
