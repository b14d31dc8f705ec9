#!/bin/sh
# Builds every download of this version into one folder and prints the folder's path as
# its last line:
#   - the Windows programs, 64-bit and 32-bit, each as a portable zip and an installer;
#   - the Debian package;
#   - the web site as a zip, when this version has the browser front end;
#   - SHA256SUMS of all of them, in the form `sha256sum -c SHA256SUMS` checks.
#   scripts/release.sh [DIR]   (default: release)
#
# It builds from the committed tree (HEAD, exported with git archive), never from the
# working tree, so that nothing uncommitted or left over from a local build can reach a
# download. DIR is emptied first; a DIR that holds anything but an earlier release is
# refused, so that a mistyped folder is never wiped.
#
# The same commit gives the same bytes, whatever the folder, the time, the time zone, the
# locale, the umask or the machine's load (scripts/verify-release.sh checks it): every
# packed file carries the commit's time (SOURCE_DATE_EPOCH), packs list their files in
# a fixed order, the Windows programs carry no link time, and no binary holds a build
# folder. Each download carries the notices of what it holds that is not ours
# (packaging/notices.list).
#
# Code signing, when VESSMAR_SIGN_PKCS12 names a PKCS#12 file (certificate and key):
#   VESSMAR_SIGN_PKCS12      the PKCS#12 file
#   VESSMAR_SIGN_PASSWORD    its password (may be empty); handed to osslsigncode in a
#                            private temporary file (made under umask 077, removed
#                            however the script ends), never on a command line
#   VESSMAR_SIGN_TIMESTAMP   optional: an RFC 3161 timestamp server's address; without
#                            it the signatures carry no timestamp
# Each vessmar.exe is signed before it goes into its zip and installer, and each
# installer after it is made; everything is summed after signing. Without a certificate
# nothing is signed, and the script says so.
#   VESSMAR_UNSIGNED_DIR     optional, when signing: a folder that also gets the release
#                            unsigned, from the same build (the programs before they are
#                            signed; the Debian package and the site are the same), with
#                            its own SHA256SUMS: what verify-release.sh rebuilds exactly.
set -eu
cd "$(dirname "$0")/.."
top=$(pwd)
. scripts/packages.sh
# (g++: CMake's configure step, which scripts/version.sh asks for the version, needs it.)
ensurePackages git cmake ninja-build g++ python3 >&2
# Files are written with the same modes under any umask (the Debian package's members
# take theirs from the files cpack writes).
umask 022
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH

out=${1:-release}
case $out in /*) ;; *) out=$top/$out ;; esac

if [ -d "$out" ] && [ -n "$(ls -A "$out")" ] && [ ! -f "$out/SHA256SUMS" ]; then
    echo "release.sh: $out is not empty and holds no earlier release; choose another folder" >&2
    exit 1
fi


signing=""
if [ -n "${VESSMAR_SIGN_PKCS12:-}" ]; then
    [ -r "$VESSMAR_SIGN_PKCS12" ] || {
        echo "release.sh: cannot read VESSMAR_SIGN_PKCS12 ($VESSMAR_SIGN_PKCS12)" >&2
        exit 1
    }
    ensurePackages osslsigncode >&2
    signing=yes
    echo "Signing with $VESSMAR_SIGN_PKCS12" >&2
else
    echo "No code-signing certificate (VESSMAR_SIGN_PKCS12): nothing is signed" >&2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A signal ends the script through its exit, so that the folder (and the password file
# in it) goes then too.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The password goes to osslsigncode in a file only this user can read: Debian 12's
# osslsigncode 2.5 cannot read it from standard input (-readpass - names a file there),
# and a command line is visible to every user. printf is the shell's own, no process.
if [ -n "$signing" ] && [ -n "${VESSMAR_SIGN_PASSWORD:-}" ]; then
    password=$work/password
    (umask 077 && printf '%s' "$VESSMAR_SIGN_PASSWORD" >"$password")
fi

# sign FILE: signs a Windows executable in place.
sign() {
    [ -n "$signing" ] || return 0
    set -- "$1" -pkcs12 "$VESSMAR_SIGN_PKCS12" -h sha256 -n "vessmar" \
        -in "$1" -out "$1.signed"
    if [ -n "${password:-}" ]; then
        set -- "$@" -readpass "$password"
    fi
    if [ -n "${VESSMAR_SIGN_TIMESTAMP:-}" ]; then
        set -- "$@" -ts "$VESSMAR_SIGN_TIMESTAMP"
    fi
    file=$1
    shift
    osslsigncode sign "$@" >&2 </dev/null
    mv "$file.signed" "$file"
}
src=$work/src
mkdir -p "$src"
git archive --format=tar HEAD | tar -x -C "$src"
version=$(scripts/version.sh "$src")

rm -rf "$out"
mkdir -p "$out"

# The Windows programs and their downloads.
ensurePackages g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix nsis >&2
# The presets of the committed tree (CMakePresets.json), each built into a folder here.
unsigned=""
if [ -n "$signing" ] && [ -n "${VESSMAR_UNSIGNED_DIR:-}" ]; then
    unsigned=$VESSMAR_UNSIGNED_DIR
    case $unsigned in /*) ;; *) unsigned=$top/$unsigned ;; esac
    rm -rf "$unsigned"
    mkdir -p "$unsigned"
fi
for target in x86_64 i686; do
    build=$work/build-windows-$target
    cmake -S "$src" --preset "windows-$target" -B "$build" >&2
    cmake --build "$build" -j2 --target vessmar >&2
    if [ -n "$unsigned" ]; then
        cmake --build "$build" -j2 --target windows_downloads >&2
        cp "$build"/vessmar-"$version"-win*.zip "$build"/vessmar-"$version"-win*-setup.exe "$unsigned/"
    fi
    sign "$build/win32/vessmar.exe"
    cmake --build "$build" -j2 --target windows_downloads >&2
    for download in "$build"/vessmar-"$version"-win*.zip "$build"/vessmar-"$version"-win*-setup.exe; do
        cp "$download" "$out/"
    done
done
for installer in "$out"/*-setup.exe; do
    sign "$installer"
done

# The Debian package.
ensurePackages "$BUILD_PACKAGES" >&2
build=$work/build-linux
cmake -S "$src" --preset run -B "$build" >&2
cmake --build "$build" -j2 >&2
(cd "$build" && cpack -G DEB >&2)
cp "$build"/vessmar_"$version"_*.deb "$out/"

# The web site, where this version has one, with the notices of what the WebAssembly
# module holds beside the page (linked from nowhere), and the headers a host must send
# with it (_headers, in the format Netlify and Cloudflare Pages read from the site).
if [ -x "$src/scripts/build-web.sh" ]; then
    site=$("$src/scripts/build-web.sh" "$work/build-web" | tail -n 1)
    cmake -DLIST="$src/packaging/notices.list" -DDOWNLOAD=web -DOUT="$site/NOTICES.txt" \
        -P "$src/packaging/notices.cmake" >&2
    cp "$src/web/hosting/_headers" "$site/_headers"
    python3 "$src/packaging/zip.py" "$out/vessmar-$version-web.zip" "$SOURCE_DATE_EPOCH" "$site"
fi

# In byte order of the names, whatever the locale's collation.
sums() {
    (cd "$1" && files=$(LC_ALL=C ls) && echo "$files" | xargs -d '\n' sha256sum -- >SHA256SUMS)
}
if [ -n "$unsigned" ]; then
    for file in "$out"/*.deb "$out"/*-web.zip; do
        [ -f "$file" ] && cp "$file" "$unsigned/"
    done
    sums "$unsigned"
fi
sums "$out"
echo "$out"
