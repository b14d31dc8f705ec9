#!/bin/sh
# Tests scripts/lint.sh on a throw-away repository that holds its script, its settings and
# one file of each kind: each check must find its fault (a check that matches no file would
# pass silently), --staged must check what is staged and not the working tree, and --fix
# must mend the layout. Shares the eslint and prettier of tools/lint/ (installs them when
# missing). scripts/test.sh runs it after lint.sh.
#   scripts/tests/lint_test.sh
set -eu
cd "$(dirname "$0")/../.."
top=$(pwd)
. scripts/packages.sh
ensurePackages "$LINT_PACKAGES"
ensureNodePackages tools/lint
ensureNodePackages tools/node
work=$(mktemp -d)
: >"$work/lint"
trap 'rm -rf "$work"' EXIT

passes=0
failures=0
check() {
    what=$1
    shift
    if "$@" >"$work/out" 2>&1; then
        passes=$((passes + 1))
    else
        failures=$((failures + 1))
        echo "FAILED: $what" >&2
        sed 's/^/    /' "$work/out" "$work/lint" >&2
    fi
}
# lints <args>... : scripts/lint.sh in the throw-away repository, its output in $work/lint.
lints() { (cd "$repo" && scripts/lint.sh "$@") >"$work/lint" 2>&1; }
# finds <text> <args>... : lint.sh fails and says <text>.
finds() {
    text=$1
    shift
    ! lints "$@" && grep -qF -- "$text" "$work/lint"
}

repo="$work/repo"
mkdir -p "$repo/scripts" "$repo/tools/lint" "$repo/src" "$repo/web/tests"
cp scripts/lint.sh scripts/packages.sh "$repo/scripts/"
cp .clang-format .shellcheckrc .prettierrc.json .flake8 pyproject.toml "$repo/"
cp tools/lint/package.json tools/lint/package-lock.json tools/lint/eslint.config.mjs \
    "$repo/tools/lint/"
ln -s "$top/tools/lint/node_modules" "$repo/tools/lint/node_modules"
# The Node.js that eslint and prettier run on (useTestNode in scripts/packages.sh).
mkdir -p "$repo/tools/node"
cp tools/node/package.json tools/node/package-lock.json "$repo/tools/node/"
ln -s "$top/tools/node/node_modules" "$repo/tools/node/node_modules"
printf 'node_modules\n' >"$repo/.gitignore"
git -C "$repo" init -q
git -C "$repo" config user.email lint@test.invalid
git -C "$repo" config user.name "lint test"

good() {
    printf 'int twice(int value) {\n    return 2 * value;\n}\n' >"$repo/src/twice.cpp"
    printf 'TEST(Twice, doublesAValue) {}\n' >"$repo/src/twice_test.cpp"
    printf '#!/bin/sh\necho "$1"\n' >"$repo/scripts/say"
    printf "const twice = (value) => 2 * value;\nconsole.log(twice(2), /A/.test('A'));\n" \
        >"$repo/web/main.js"
    printf "import { it } from 'node:test';\n\nit('doubles a value', () => {});\n" \
        >"$repo/web/tests/twice.test.mjs"
    printf "const files = [\n    {%% for f in files %%}\n    '{{ f }}',\n    {%% endfor %%}\n];\nconsole.log(files, '{{ version }}');\n" >"$repo/web/sw.js.jinja"
    printf 'add_test(NAME twice_test COMMAND twice_test)\n' >"$repo/CMakeLists.txt"
    printf 'def twice(value):\n    return 2 * value\n' >"$repo/scripts/twice.py"
    printf '#!/usr/bin/env python3\nprint("twice")\n' >"$repo/scripts/twice"
}
good
git -C "$repo" add -A
check "a tree that keeps every habit passes" lints
check "and so do its staged files" lints --staged
git -C "$repo" commit -qm "every habit kept"

# Each fault alone, then the good file back.
fault() {
    what=$1 file=$2 content=$3 text=$4
    cp "$repo/$file" "$work/kept"
    printf '%b' "$content" >"$repo/$file"
    check "$what" finds "$text"
    cp "$work/kept" "$repo/$file"
}
fault "clang-format finds a C++ layout fault" src/twice.cpp 'int twice(int value){return 2*value;}\n' \
    "src/twice.cpp:1"
fault "shellcheck finds a fault in a script known by its first line" scripts/say \
    '#!/bin/sh\necho $1\n' SC2086
fault "eslint finds an undefined name in the page's script" web/main.js \
    'console.log(twice(2));\n' no-undef
fault "prettier finds a JavaScript layout fault" web/main.js \
    "console.log( 'x' )\n" web/main.js
fault "eslint checks the template's JavaScript" web/sw.js.jinja \
    "const files = [\n    {% for f in files %}\n    '{{ f }}',\n    {% endfor %}\n];\nconsole.log(filez, '{{ version }}');\n" \
    no-undef
fault "prettier checks the template's layout" web/sw.js.jinja \
    "const files = [\n    {% for f in files %}\n    '{{ f }}',\n    {% endfor %}\n];\nconsole.log( files, '{{ version }}')\n" \
    "web/sw.js.jinja (prettier)"
fault "flake8 finds an unused import" scripts/twice.py \
    'import os\n\n\ndef twice(value):\n    return 2 * value\n' F401
fault "black finds a Python layout fault in a script known by its first line" scripts/twice \
    "#!/usr/bin/env python3\nprint('twice')\n" "+print(\"twice\")"
fault "a GoogleTest name in PascalCase is an outlier" src/twice_test.cpp \
    'TEST(Twice, DoublesAValue) {}\n' "twice_test.cpp:1"
fault "a Qt Test function in PascalCase is an outlier" src/twice_test.cpp \
    'class T : public QObject {\nprivate slots:\n    void DoublesAValue();\n};\n' "twice_test.cpp:3"
fault "a CTest name in camelCase is an outlier" CMakeLists.txt \
    'add_test(NAME twiceTest COMMAND twice_test)\n' "CMakeLists.txt:1"
fault "a node test title in upper case is an outlier" web/tests/twice.test.mjs \
    "import { it } from 'node:test';\n\nit('Doubles a value', () => {});\n" "twice.test.mjs:3"

# --staged checks the index: a fault staged and mended only in the working tree is found,
# and a fault only in the working tree is not.
printf 'int twice(int value){return 2*value;}\n' >"$repo/src/twice.cpp"
git -C "$repo" add src/twice.cpp
good
check "--staged finds a staged fault that the working tree mends" finds "src/twice.cpp:1" --staged
git -C "$repo" add src/twice.cpp
printf '#!/bin/sh\necho "$2"\n' >"$repo/scripts/say"
git -C "$repo" add scripts/say
printf '#!/bin/sh\necho $2\n' >"$repo/scripts/say"
check "--staged leaves a fault that is not staged" lints --staged
good

# --fix mends the layout of the C++, the JavaScript, the template and the Python,
# placeholders kept.
printf 'int twice(int value){return 2*value;}\n' >"$repo/src/twice.cpp"
printf 'def twice( value ):\n    return 2*value\n' >"$repo/scripts/twice.py"
printf "console.log( 'x' )\n" >"$repo/web/main.js"
printf "const files = [\n    {%% for f in files %%}\n    '{{ f }}',\n    {%% endfor %%}\n];\nconsole.log( files, '{{ version }}')\n" \
    >"$repo/web/sw.js.jinja"
check "--fix mends every layout fault" lints --fix
check "and keeps the template's statements" grep -qF "    {% for f in files %}" \
    "$repo/web/sw.js.jinja"

# A tree without its repository (the source archive): its files as .gitignore leaves them
# are checked, so a fault is found and a file in node_modules is not.
cp -R "$repo" "$work/archive"
rm -rf "$work/archive/.git"
repo="$work/archive"
mkdir -p "$repo/web/node_modules"
printf "console.log( 'x' )\n" >"$repo/web/node_modules/ignored.js"
check "a tree without its repository passes, what .gitignore names left out" lints
fault "and a fault in it is found" src/twice.cpp 'int twice(int value){return 2*value;}\n' \
    "src/twice.cpp:1"

echo "lint: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
