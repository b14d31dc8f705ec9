#!/bin/sh
# Checks that a release can be rebuilt byte for byte: exports the committed tree (HEAD)
# and builds it again with the exported commit's own scripts/release.sh (never this
# working tree's), in a second, deeper folder, under another time zone, locale and umask,
# then compares every file with the one in DIR. Prints each file as identical or not and
# fails on any difference (and on a file only one side has).
#   scripts/verify-release.sh DIR
# DIR is a release of HEAD made without signing (release.sh without VESSMAR_SIGN_PKCS12,
# or its VESSMAR_UNSIGNED_DIR): a signed program differs from its rebuild by its
# signature; docs/releasing.md says how to check a signed one. The OpenPGP signatures
# (*.asc) are not compared: the rebuild makes none.
# First it compares the Debian packages BUILDINFO names (every one installed where the
# release was made) with those installed here and names every one whose version differs,
# or that is installed on one side only: with other versions other bytes are expected.
# A repository with uncommitted changes or untracked files is refused, as release.sh does.
set -eu
# Its own tools are the system's, whatever the caller's PATH holds.
PATH=/usr/bin:/bin:/usr/sbin:/sbin
export PATH
if [ $# -ne 1 ] || [ ! -f "$1/SHA256SUMS" ] || [ ! -f "$1/BUILDINFO" ]; then
    echo "usage: verify-release.sh DIR (a folder made by scripts/release.sh, with its BUILDINFO)" >&2
    exit 2
fi
first=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."
top=$(pwd -P)
[ -z "$(git status --porcelain)" ] || {
    echo "verify-release.sh: $top has uncommitted changes or untracked files; commit or remove them first" >&2
    exit 1
}
commit=$(git rev-parse --verify HEAD)

rebuild=$(mktemp -d)
trap 'rm -rf "$rebuild"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
# The commit's own scripts, exported from git: nothing of the working tree runs.
mkdir "$rebuild/src"
git archive --format=tar "$commit" | tar -x -C "$rebuild/src"

# The packages the release was built with (BUILDINFO names every installed one) against
# the ones here: each that differs is named, since other versions may give other bytes.
python3 "$rebuild/src/packaging/release-metadata.py" --compare "$first/BUILDINFO" >"$rebuild/packages"
cat "$rebuild/packages"
differing=$(grep -c '^package differs: ' "$rebuild/packages" || true)
if [ "$differing" -ne 0 ]; then
    echo "verify-release.sh: $differing packages differ from BUILDINFO's; files may differ for that alone" >&2
fi
built=$(sed -n 's/^Commit: //p' "$first/BUILDINFO")
if [ "$built" != "$commit" ]; then
    echo "verify-release.sh: $first was built from $built, this repository's HEAD is $commit" >&2
    exit 1
fi

# The second build: a longer path, for its temporary folders too (TMPDIR), the far side
# of the date line, Swedish number and collation rules where the machine has them, and a
# umask that leaves others nothing. (The build itself runs in release.sh's clean
# environment; these reach the script around it.)
deep=$rebuild/a-second-and-much-longer-folder/for-the-rebuild-of-the-release
mkdir -p "$deep/tmp"
locale=sv_SE.UTF-8
if ! locale -a 2>/dev/null | grep -qix 'sv_SE.utf8'; then
    echo "verify-release.sh: no sv_SE.UTF-8 locale here; the rebuild runs under C.UTF-8" >&2
    locale=C.UTF-8
fi
second=$(
    umask 077
    env -u VESSMAR_SIGN_PKCS12 -u VESSMAR_SIGN_PASSWORD -u VESSMAR_SIGN_PASSWORD_FILE \
        -u VESSMAR_SIGN_TIMESTAMP -u VESSMAR_UNSIGNED_DIR -u VESSMAR_RELEASE_KEY \
        TMPDIR="$deep/tmp" TZ=Pacific/Kiritimati LC_ALL=$locale LANG=$locale \
        sh "$rebuild/src/scripts/release.sh" --repository "$top" "$deep/release" | tail -n 1
)

# Every file of either side, once, but the OpenPGP signatures.
differences=0
for name in $( (cd "$first" && ls; cd "$second" && ls) | grep -v '\.asc$' | sort -u); do
    if [ ! -f "$first/$name" ] || [ ! -f "$second/$name" ]; then
        echo "only in one build: $name"
        differences=$((differences + 1))
    elif cmp -s "$first/$name" "$second/$name"; then
        echo "identical: $name"
    else
        bytes=$(cmp -l "$first/$name" "$second/$name" 2>/dev/null | wc -l)
        echo "DIFFERS: $name ($bytes bytes differ; sizes $(wc -c <"$first/$name") and $(wc -c <"$second/$name"))"
        differences=$((differences + 1))
    fi
done
if [ "$differences" -ne 0 ]; then
    echo "verify-release.sh: $differences files differ from their rebuild" >&2
    exit 1
fi
echo "verify-release.sh: every file is identical to its rebuild"
