#!/bin/sh
# Checks the code's habits, each with the tool that enforces it, and fails on any finding:
#   C++          clang-format --dry-run -Werror, with .clang-format
#   shell        shellcheck, following the scripts they source (.sh files and files whose
#                first line starts a shell, such as .ci/run)
#   JavaScript   eslint (tools/lint/eslint.config.mjs) and prettier --check (.prettierrc.json);
#                a Jinja template such as web/sw.js.jinja is checked with each statement
#                {% ... %} read as a comment /*% ... %*/ (its values {{ ... }} stand in
#                strings)
#   Python       black --check (pyproject.toml) and flake8 (.flake8): .py files and files
#                whose first line starts python
#   test names   one casing for each kind of name (see testNames below)
# Installs what is missing: clang-format, shellcheck, black, flake8 and git from Debian
# (LINT_PACKAGES in scripts/packages.sh), eslint and prettier as tools/lint/package-lock.json
# pins them (ensureNodePackages: npm ci --ignore-scripts, again only when the lock file
# changed), and the Node.js they run on (useTestNode). Git lists the files, also in a tree
# that came without its repository (the source archive), where .gitignore still leaves
# files out.
#   scripts/lint.sh            every file of the working tree (tracked, or new and not ignored)
#   scripts/lint.sh --staged   the staged version of each file staged for the next commit
#                              (what .githooks/pre-commit runs)
#   scripts/lint.sh --fix      first lays out every C++, JavaScript and Python file of the
#                              working tree as clang-format, prettier and black do (in
#                              place), then checks
# eslint's, shellcheck's and flake8's findings are fixed by hand (each names its rule; a rule turned
# off for a line says why on that line). Paths hold no blanks.
set -eu
cd "$(dirname "$0")/.."
top=$(pwd)
. scripts/packages.sh
fix=false
[ "${1:-}" = --fix ] && fix=true
case "${1:-}" in
--staged) staged=true ;;
--fix | "") staged=false ;;
*)
    echo "usage: scripts/lint.sh [--staged | --fix]" >&2
    exit 2
    ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ensurePackages "$LINT_PACKAGES"

# The files to check, one a line, relative to the folder the checks run in ($root): the
# working tree, or for --staged a copy of the index's version of the staged files, beside
# the configuration files and the scripts they source, so that a change left unstaged
# neither hides nor causes a finding.
if $staged; then
    root="$work/index"
    git diff --cached --name-only --diff-filter=ACMR >"$work/files"
    [ -s "$work/files" ] || exit 0
    {
        cat "$work/files"
        printf '%s\n' .clang-format .prettierrc.json .shellcheckrc .flake8 pyproject.toml \
            tools/lint/eslint.config.mjs tools/lint/package.json scripts/packages.sh
    } | sort -u | git checkout-index --prefix="$root/" --stdin
elif [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
    root="$top"
    git ls-files --cached --others --exclude-standard >"$work/files"
else
    # A tree without its repository (the source archive, a copy without .git): every file
    # that .gitignore leaves, as git lists them against an empty repository of its own.
    root="$top"
    git init -q "$work/empty"
    git --git-dir="$work/empty/.git" --work-tree="$top" ls-files --others --exclude-standard \
        >"$work/files"
fi
# Files deleted from the working tree but not yet from the index are left out.
files=$(while read -r file; do [ -f "$root/$file" ] && echo "$file"; done <"$work/files")

cxx=$(echo "$files" | grep -E '\.(cpp|h)$' || true)
js=$(echo "$files" | grep -E '\.(js|mjs|cjs)$' || true)
jsTemplates=$(echo "$files" | grep -E '\.(js|mjs)\.jinja$' || true)
# firstLine <pattern> : the files without a dot in their name whose first line matches.
firstLine() {
    echo "$files" | while read -r file; do
        case "${file##*/}" in
        *.*) ;;
        *) head -n 1 "$root/$file" 2>/dev/null | grep -qE "$1" && echo "$file" ;;
        esac
    done
}
shell=$({
    echo "$files" | grep -E '\.sh$'
    firstLine '^#! */(usr/)?bin/(env +)?(ba|da)?sh\b'
} || true)
python=$({
    echo "$files" | grep -E '\.py$'
    firstLine '^#! */(usr/)?bin/(env +)?python'
} || true)

status=0
fail() {
    echo "lint: $*" >&2
    status=1
}
# run <what> <command>... : runs a check in $root; a failure is a finding.
run() {
    what=$1
    shift
    (cd "$root" && "$@") || fail "$what found the above"
}
# each <list> <command>... : the command with the list's files as arguments, when any.
each() {
    list=$1
    shift
    [ -z "$list" ] && return 0
    # shellcheck disable=SC2086 # the list is one path a line, and paths hold no blanks
    run "${1##*/}" "$@" $list
}

if $fix; then
    each "$cxx" clang-format -i
fi
each "$cxx" clang-format --dry-run -Werror
# -x follows `. scripts/packages.sh`, which is relative to the root the scripts cd to.
each "$shell" shellcheck -x
if $fix; then
    each "$python" black --quiet
fi
each "$python" black --check --diff --quiet
each "$python" flake8

# A JavaScript template as JavaScript, each Jinja statement {% ... %} a comment /*% ... %*/,
# and back.
asJavaScript() { sed 's|{%\([^%]*\)%}|/*%\1%*/|g' "$1"; }
asTemplate() { sed 's|/\*%\([^%]*\)%\*/|{%\1%}|g' "$1"; }

if [ -n "$js$jsTemplates" ]; then
    ensureNodePackages "$top/tools/lint"
    useTestNode
    if [ ! -e "$root/tools/lint/node_modules" ]; then
        ln -s "$top/tools/lint/node_modules" "$root/tools/lint/"
    fi
    bin="$top/tools/lint/node_modules/.bin"
    if $fix; then
        each "$js" "$bin/prettier" --write --log-level warn
        for template in $jsTemplates; do
            # Only when the statements come back unchanged (no comment of the form /*% %*/).
            asJavaScript "$template" >"$work/filled"
            if asTemplate "$work/filled" | cmp -s - "$template"; then
                "$bin/prettier" --stdin-filepath "${template%.jinja}" <"$work/filled" >"$work/pretty"
                asTemplate "$work/pretty" >"$template"
            fi
        done
    fi
    each "$js" "$bin/eslint" --config tools/lint/eslint.config.mjs --max-warnings 0
    each "$js" "$bin/prettier" --check --log-level warn
    for template in $jsTemplates; do
        name=${template%.jinja}
        asJavaScript "$root/$template" >"$work/filled"
        run eslint "$bin/eslint" --config tools/lint/eslint.config.mjs --max-warnings 0 \
            --stdin --stdin-filename "$name" <"$work/filled"
        (cd "$root" && "$bin/prettier" --stdin-filepath "$name") <"$work/filled" >"$work/pretty"
        if ! diff -u --label "$template" --label "$template (prettier)" "$work/filled" \
            "$work/pretty"; then
            fail "prettier lays $template out otherwise (above; statements as /*% %*/)"
        fi
    done
fi

# One casing for each kind of test name:
#   - GoogleTest's tests and Qt Test's test functions in camelCase, like every function of
#     ours (their suites and classes in PascalCase, like every class);
#   - CTest's tests in snake_case, the names of their programs (calc_answer_test);
#   - node's test titles as lower-case sentences that follow "it" (it('copies the answer ...')).
testNames() {
    cmake=$(echo "$files" | grep -E '(^|/)CMakeLists\.txt$|\.cmake$' || true)
    gtest='^\s*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\(\s*\w+,\s*[A-Z_]'
    # Qt Test's test functions are the slots of the test class.
    qtest='/^[[:space:]]*(private|public|protected) (slots|Q_SLOTS):/ { slots = 1; next }
        /^[[:space:]]*(private|public|protected|signals|Q_SIGNALS)[[:space:]]*:/ { slots = 0 }
        /^};/ { slots = 0 }
        slots && /^[[:space:]]*void +[A-Z_]/ { print FILENAME ":" FNR ":" $0 }'
    ctest='\b(add_test\(NAME|vessmar_add_test\()\s*[^ )]*[A-Z-]'
    # it('...') and test('...'), but not a regular expression's .test('...').
    node='(^|[^.[:alnum:]_$])(it|test)\(\s*[`"'"'"'][A-Z]'
    # shellcheck disable=SC2086 # the lists are one path a line, and paths hold no blanks
    (cd "$root" && {
        [ -z "$cxx" ] || grep -HnE "$gtest" $cxx
        [ -z "$cxx" ] || awk "$qtest" $cxx
        [ -z "$cmake" ] || grep -HnE "$ctest" $cmake
        [ -z "$js" ] || grep -HnE "$node" $js
    }) || true
}
outliers=$(testNames)
if [ -n "$outliers" ]; then
    echo "$outliers"
    fail "test names above break their kind's casing (see testNames in scripts/lint.sh)"
fi
exit "$status"
