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
if $quick; then
    ensurePackages "$BUILD_PACKAGES" "$TEST_PACKAGES"
else
    # Every package of every stage, in one apt-get, before any stage runs: the release test
    # runs beside the others (below), and no apt-get may run while it builds.
    ensurePackages "$EVERY_TEST_PACKAGE"
    ensureNode

    # The release test builds two releases from the committed tree: minutes of processor
    # time that wait on nothing else. It runs beside the other stages at the lowest
    # priority, in a session of its own, so that it takes only the processor time they
    # leave idle (the emulated targets' tests, Wine's and the browsers' leave much of it);
    # its output is printed when it has ended.
    releaseLog=$(mktemp)
    scripts/lowest-priority.sh scripts/tests/release_test.sh >"$releaseLog" 2>&1 &
    releaseTest=$!
    trap '[ -z "$releaseTest" ] || kill -TERM "-$releaseTest" 2>/dev/null; rm -f "$releaseLog"' EXIT

    # The layout, lint and test-name checks first: they take seconds, the build minutes;
    # and that each of them finds what it is for.
    scripts/lint.sh
    scripts/tests/lint_test.sh
    scripts/tests/release_checks_test.sh
fi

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
# certificate, and its sums (scripts/tests/release_test.sh, started above).
status=0
wait "$releaseTest" || status=$?
releaseTest=""
cat "$releaseLog"
exit "$status"
