#!/bin/sh
# Makes git run the repository's hooks in .githooks/ (the pre-commit check of
# scripts/lint.sh on what is staged) from this clone on, by setting core.hooksPath; they
# are then updated with the branch. Undone by `git config --unset core.hooksPath`.
set -eu
cd "$(dirname "$0")/.."
git config core.hooksPath .githooks
echo "git runs .githooks/pre-commit before each commit in $(pwd)"
