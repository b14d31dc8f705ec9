#!/bin/sh
# Checks that a release can be rebuilt byte for byte: builds the committed tree (HEAD)
# again with scripts/release.sh, in a second, deeper folder, under another time zone,
# locale and umask, and compares every download with the one in DIR. Prints each file as
# identical or not and fails on any difference (and on a file only one side has).
#   scripts/verify-release.sh DIR
# DIR is a release of HEAD made without signing (release.sh without VESSMAR_SIGN_PKCS12):
# a signed program differs from its rebuild by its signature; README.md (Releases) says
# how to check a signed one.
set -eu
if [ $# -ne 1 ] || [ ! -f "$1/SHA256SUMS" ]; then
    echo "usage: verify-release.sh DIR (a folder made by scripts/release.sh)" >&2
    exit 2
fi
first=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."

# The second build: a longer path, for its temporary folders too (TMPDIR), the far side
# of the date line, Swedish number and collation rules where the machine has them, and a
# umask that leaves others nothing.
rebuild=$(mktemp -d)
trap 'rm -rf "$rebuild"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
deep=$rebuild/a-second-and-much-longer-folder/for-the-rebuild-of-the-release
mkdir -p "$deep/tmp"
locale=sv_SE.UTF-8
if ! locale -a 2>/dev/null | grep -qix 'sv_SE.utf8'; then
    echo "verify-release.sh: no sv_SE.UTF-8 locale here; the rebuild runs under C.UTF-8" >&2
    locale=C.UTF-8
fi
second=$(
    umask 077
    env -u VESSMAR_SIGN_PKCS12 -u VESSMAR_SIGN_PASSWORD -u VESSMAR_SIGN_TIMESTAMP \
        TMPDIR="$deep/tmp" TZ=Pacific/Kiritimati LC_ALL=$locale LANG=$locale \
        scripts/release.sh "$deep/release" | tail -n 1
)

# Every file of either side, once.
differences=0
for name in $( (cd "$first" && ls; cd "$second" && ls) | sort -u); do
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
