#!/bin/sh
# Builds vessmar and runs every test, on this machine and for the other targets,
# installing whatever Debian packages are missing.
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensurePackages $BUILD_PACKAGES $TEST_PACKAGES

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESSMAR_WINDOW=ON -DVESSMAR_TESTS=ON -DVESSMAR_BENCHMARKS=ON
cmake --build build
ctest --test-dir build --output-on-failure

# The calculation on every other target: clang, 32-bit x86, ARM64 and Windows.
scripts/test-targets.sh

# Every download of a release from the committed tree, signed with a throw-away
# certificate, and its sums.
scripts/tests/release_test.sh
