#!/bin/sh
# The release command end to end: signs with a throw-away self-signed certificate made
# here, then checks that the release folder holds every download, that every Windows
# executable (the programs inside the zips and the installers) carries a signature
# that verifies against that certificate, and that SHA256SUMS covers every file and
# checks. Also: an unreadable certificate stops the release before anything is built,
# a folder holding other files is never emptied, and a changed download fails the sums.
# And the unsigned release made beside it from the same build: it is rebuilt byte for
# byte from scratch in another folder, time zone,
# locale and umask (scripts/verify-release.sh), every download holds the notices that
# packaging/notices.list gives it, the Debian package passes lintian's copyright checks,
# and each signed program is the unsigned one plus its signature.
#   scripts/tests/release_test.sh
set -eu
cd "$(dirname "$0")/../.."
. scripts/packages.sh
ensurePackages openssl osslsigncode unzip lintian >&2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0
check() { # check DESCRIPTION COMMAND...
    description=$1
    shift
    if "$@" >"$work/last.log" 2>&1; then
        passes=$((passes + 1))
    else
        failures=$((failures + 1))
        echo "FAILED: $description" >&2
        cat "$work/last.log" >&2
    fi
}

openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -nodes -subj "/CN=vessmar release test" \
    -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
password='pass word;$1'
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -out "$work/cert.p12" \
    -passout "pass:$password"

# A certificate that cannot be read stops everything at once.
check "an unreadable certificate is refused" \
    sh -c '! VESSMAR_SIGN_PKCS12=/nonexistent.p12 scripts/release.sh "$1"' - "$work/refused"
check "nothing was made for the refused release" test ! -e "$work/refused"
# A folder that holds something else is never emptied.
mkdir -p "$work/other" && touch "$work/other/keep"
check "a folder with other files is refused" sh -c '! scripts/release.sh "$1"' - "$work/other"
check "and left as it was" test -f "$work/other/keep"

# The signed release, and from the same build the unsigned one.
out=$(VESSMAR_SIGN_PKCS12="$work/cert.p12" VESSMAR_SIGN_PASSWORD="$password" \
    VESSMAR_UNSIGNED_DIR="$work/plain" scripts/release.sh "$work/release" | tail -n 1)
check "the release prints its folder" test "$out" = "$work/release"

version=$(scripts/version.sh)
expected="vessmar-$version-win64.zip vessmar-$version-win64-setup.exe
vessmar-$version-win32.zip vessmar-$version-win32-setup.exe vessmar_${version}_amd64.deb"
[ -x scripts/build-web.sh ] && expected="$expected vessmar-$version-web.zip"
for file in $expected; do
    check "$file is in the release" test -s "$out/$file"
done

# The unsigned release: reproducible (verify-release.sh rebuilds it without a
# certificate, elsewhere), with its notices.
plain=$work/plain
for file in $expected SHA256SUMS; do
    check "$file is in the unsigned release" test -s "$plain/$file"
done
check "an unsigned release is rebuilt byte for byte" scripts/verify-release.sh "$plain"
cat "$work/last.log"
notices() { # notices KIND FILE: FILE holds the notices notices.list gives KIND
    cmake -DLIST=packaging/notices.list -DDOWNLOAD="$1" -DFILE="$2" \
        -P packaging/tests/check-notices.cmake
}
for zip in "$plain"/*-win*.zip; do
    unpacked=$work/plain-unpacked/$(basename "$zip" .zip)
    mkdir -p "$unpacked"
    unzip -q "$zip" -d "$unpacked"
    check "$(basename "$zip") holds the notices" notices windows "$unpacked/NOTICES.txt"
done
if [ -x scripts/build-web.sh ]; then
    unzip -q "$plain/vessmar-$version-web.zip" -d "$work/plain-site"
    check "the site holds the notices" notices web "$work/plain-site/NOTICES.txt"
    check "and links them from nowhere" sh -c '! grep -rl NOTICES "$1" | grep -v NOTICES.txt' - "$work/plain-site"
    check "the site holds the host's headers" cmp web/hosting/_headers "$work/plain-site/_headers"
fi
# (The installers' notices are checked where one is installed: windows_installer_test.)
dpkg-deb -x "$plain/vessmar_${version}_amd64.deb" "$work/plain-deb"
check "the Debian package holds the notices" notices deb "$work/plain-deb/usr/share/doc/vessmar/copyright"
# lintian finds no error, its copyright checks' included (the file must exist, be in
# Debian's format and name every licence). The package has no changelog, which a
# Debian package gets from its source package.
check "lintian finds no error in the Debian package" \
    lintian --fail-on error --suppress-tags no-changelog "$plain/vessmar_${version}_amd64.deb"

verify() { # verify EXE: signed, and the signature verifies against the test certificate
    osslsigncode verify -CAfile "$work/cert.pem" -in "$1" && \
        osslsigncode verify -CAfile "$work/cert.pem" -in "$1" | grep -q "vessmar release test"
}
for installer in "$out"/*-setup.exe; do
    check "$(basename "$installer") is signed" verify "$installer"
done
for zip in "$out"/*-win*.zip; do
    unpacked=$work/unpacked/$(basename "$zip" .zip)
    mkdir -p "$unpacked"
    unzip -q "$zip" -d "$unpacked"
    check "vessmar.exe in $(basename "$zip") is signed" verify "$unpacked/vessmar.exe"
    # Signing is the last step: without its signature the program is the unsigned one.
    check "vessmar.exe in $(basename "$zip") less its signature is the unsigned program" \
        sh -c 'osslsigncode remove-signature -in "$1" -out "$2" && cmp "$2" "$3"' - \
        "$unpacked/vessmar.exe" "$unpacked/stripped.exe" \
        "$work/plain-unpacked/$(basename "$zip" .zip)/vessmar.exe"
done
for file in vessmar_${version}_amd64.deb vessmar-$version-web.zip; do
    [ -f "$plain/$file" ] || continue
    check "$file is the same signed or not" cmp "$out/$file" "$plain/$file"
done

# The sums: one line for every other file, and they check.
listed=$(cut -d' ' -f3- "$out/SHA256SUMS" | sort | tr '\n' ' ')
present=$(cd "$out" && for file in *; do [ "$file" = SHA256SUMS ] || echo "$file"; done |
    sort | tr '\n' ' ')
check "SHA256SUMS lists every download" test "$listed" = "$present"
check "sha256sum -c passes in the release folder" sh -c 'cd "$1" && sha256sum -c SHA256SUMS' - "$out"
printf 'x' >>"$out/vessmar_${version}_amd64.deb"
check "a changed download fails the sums" sh -c '! (cd "$1" && sha256sum -c --quiet SHA256SUMS)' - "$out"

echo "release: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
