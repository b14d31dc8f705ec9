#!/bin/sh
# Builds every download of this version into one folder and prints the folder's path as
# its last line:
#   - the Windows programs, 64-bit and 32-bit, each as a portable zip and an installer;
#   - the Debian package;
#   - the web site as a zip, when this version has the browser front end, with the
#     notices of its WebAssembly module and the headers a host must send
#     (packaging/web-zip.sh);
#   - SHA256SUMS of the downloads, in the form `sha256sum -c SHA256SUMS` checks;
#   - BUILDINFO (the commit, SOURCE_DATE_EPOCH, the build command and environment, the
#     packages of the tools that made the downloads, and every Debian package installed
#     on the machine with its version) and provenance.intoto.json (an in-toto v1
#     statement, SLSA v1 provenance, whose subjects are the downloads with their
#     SHA-256), both from packaging/release-metadata.py;
#   - with VESSMAR_RELEASE_KEY, SHA256SUMS.asc, BUILDINFO.asc and provenance.intoto.json.asc:
#     detached, armoured OpenPGP signatures made with that key by gpg (GNUPGHOME is
#     honoured).
# The options are in usage() below (scripts/release.sh --help prints them).
#
# It refuses a repository with uncommitted changes or untracked files, exports the commit
# (HEAD, with git archive) into a temporary folder and runs the build there, with this
# same script of the exported commit, under a clean environment: `env -i` with a fixed
# PATH (/usr/bin:/bin:/usr/sbin:/sbin), an empty HOME, LANG=C.UTF-8 and
# SOURCE_DATE_EPOCH, nothing else. So no compiler, linker or emscripten flag (CFLAGS,
# CXXFLAGS, LDFLAGS, EMCC_CFLAGS...), no CMAKE_* variable, no tool early on the caller's
# PATH and no secret reaches a build tool.
#
# The release touches only what it made. DIR (and VESSMAR_UNSIGNED_DIR) must not be /,
# $HOME, the repository or a folder holding it; inside the repository it must be a folder
# git ignores; and it must be missing, empty, or hold an earlier release and nothing else:
# regular files only, no subfolder, each named in its SHA256SUMS (as a download is named,
# vessmar-... or vessmar_...) or one of the release's own records (SHA256SUMS, BUILDINFO,
# provenance.intoto.json and their .asc signatures). Those files alone are removed, once
# the new release is ready and the folder has been checked again; never the folder.
#
# The same commit gives the same bytes, whatever the folder, the time, the time zone, the
# locale, the umask, the caller's environment or the machine's load
# (scripts/verify-release.sh checks it); docs/releasing.md says how.
#
# Code signing, when VESSMAR_SIGN_PKCS12 names a PKCS#12 file (certificate and key):
#   VESSMAR_SIGN_PKCS12        the PKCS#12 file
#   VESSMAR_SIGN_PASSWORD_FILE a file whose first line is its password (the preferred way)
#   VESSMAR_SIGN_PASSWORD      or the password itself: read and unset in the script's first
#                              lines, before any other program runs, and the script starts
#                              itself again without it so that not even its own
#                              /proc/PID/environ holds it
#   VESSMAR_SIGN_TIMESTAMP     an RFC 3161 timestamp server's address: required, so that a
#                              signature outlives its certificate...
#   VESSMAR_SIGN_NO_TIMESTAMP  ...unless this is 1 (tests with a throw-away certificate)
#   VESSMAR_UNSIGNED_DIR       optional: a folder that also gets the release unsigned, from
#                              the same build (the programs before they are signed; the
#                              Debian package and the site are the same), with its own
#                              SHA256SUMS and BUILDINFO: what verify-release.sh rebuilds
#                              exactly.
# Before anything is built, the password is tried on the PKCS#12 file (openssl pkcs12
# -noout, the password on a descriptor) and the release key signs a scratch file (gpg in
# batch mode, never asking for a passphrase), so that a wrong password or a key whose
# passphrase gpg-agent does not hold stops the release at once.
# Signing is a phase of its own, outside the build: the build (under env -i) makes every
# download unsigned, keeping each uninstaller as makensis writes it; then this script
# signs the programs and those uninstallers; the build makes the zips and installers
# again from the signed programs, makensis packing the signed uninstaller in place of the
# one it writes (checked to be the same bytes as the kept one before its signature);
# then this script signs the installers. For each signing phase the password goes into a
# file only this user can read (umask 077, a folder of its own in the script's temporary
# folder), named to osslsigncode by -readpass, and is removed right after it, however the
# script ends: Debian 12's osslsigncode cannot read it from a descriptor, and a command
# line is visible to every user. While a build phase runs, no file or environment it can
# see holds the password or names the certificate. Without a certificate nothing is
# signed, and the script says so.
set -eu
# This script's own tools are the system's too, whatever the caller's PATH holds.
PATH=/usr/bin:/bin:/usr/sbin:/sbin
export PATH

# The password first, before any other program can inherit it: kept in an unexported
# variable, handed to this script started again on descriptor 3 (a here-document) and
# never in an environment again.
if [ "${1:-}" = "--password-on-3" ]; then
    shift
    IFS= read -r password <&3 || [ -n "$password" ]
    exec 3<&-
elif [ "${VESSMAR_SIGN_PASSWORD+set}" = set ]; then
    password=$VESSMAR_SIGN_PASSWORD
    unset VESSMAR_SIGN_PASSWORD
    exec sh "$0" --password-on-3 "$@" 3<<EOF
$password
EOF
elif [ -n "${VESSMAR_SIGN_PASSWORD_FILE:-}" ]; then
    password=""
    IFS= read -r password <"$VESSMAR_SIGN_PASSWORD_FILE" || [ -n "$password" ] || {
        [ -r "$VESSMAR_SIGN_PASSWORD_FILE" ] || {
            echo "release.sh: cannot read VESSMAR_SIGN_PASSWORD_FILE ($VESSMAR_SIGN_PASSWORD_FILE)" >&2
            exit 1
        }
    }
else
    password=""
fi

usage() {
    cat <<'USAGE'
usage: scripts/release.sh [--check] [--repository REPO] [--] [DIR]
Builds every download of the committed version (HEAD) into DIR and prints DIR last.
  DIR                missing, empty, or holding an earlier release and nothing else
                     (default: release; a relative DIR is taken from the repository's
                     top); inside the repository only a folder git ignores
  --check            makes every check that comes before the build (the folders, the
                     certificate and its password, the release key, a clean repository)
                     and stops: nothing is built or written
  --repository REPO  the repository to release from (default: the one holding this
                     script; verify-release.sh runs an exported copy of it)
  -h, --help         prints this and does nothing else
Code signing: VESSMAR_SIGN_PKCS12, VESSMAR_SIGN_PASSWORD_FILE or VESSMAR_SIGN_PASSWORD,
VESSMAR_SIGN_TIMESTAMP (or VESSMAR_SIGN_NO_TIMESTAMP=1), VESSMAR_UNSIGNED_DIR. OpenPGP
signatures: VESSMAR_RELEASE_KEY. docs/releasing.md says more.
USAGE
}

# The clean environment of the build, and the tools that make the downloads.
cleanPath=$PATH
# Commands whose Debian packages BUILDINFO names as the build's tools (looked up on
# cleanPath; one that is not from an installed package stops the release): git and tar
# export the source; the compilers, cmake, ninja, makensis, osslsigncode, emscripten and
# its LLVM, node, rsvg-convert and Python make the files. BUILDINFO names every installed
# package besides, with its version.
releaseTools="git tar cmake ninja python3 g++ gcc ld x86_64-w64-mingw32-g++-posix
    x86_64-w64-mingw32-ld i686-w64-mingw32-g++-posix i686-w64-mingw32-ld makensis"
releaseToolsWeb="emcc clang-14 wasm-ld-14 wasm-opt node rsvg-convert"

# The build's phases, each run as `release.sh --PHASE WORK COMMIT SIGN` from the exported
# commit under the clean environment (see the end of this script). WORK holds src/ (the
# export) and gets out/ and, when SIGN is "both", unsigned/. SIGN: "none", "signed" or
# "both".
#   --build     every download, unsigned: into out/ when nothing is signed, into
#               unsigned/ when SIGN is "both"; each uninstaller as makensis writes it is
#               kept as WORK/uninstall-TARGET.exe; the descriptions of the unsigned folder
#   --package   (signing) the zips and installers again from the signed programs, with
#               WORK/uninstall-TARGET.signed.exe packed as the uninstaller, into out/
#   --describe  (signing) the Debian package and the site into out/, and its descriptions
case ${1:-} in
--build | --package | --describe)
    phase=$1 work=$2 commit=$3 signMode=$4
    umask 022
    src=$work/src
    cd "$src"
    version=$(scripts/version.sh "$src")
    out=$work/out
    mkdir -p "$out"
    unsigned=$out
    [ "$signMode" = none ] || unsigned=$work/unsigned
    mkdir -p "$unsigned"
    tools=$releaseTools
    [ ! -x "$src/scripts/build-web.sh" ] || tools="$tools $releaseToolsWeb"
    environment="env -i PATH=$PATH HOME=<an empty folder> LANG=$LANG SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH"
    # describe FOLDER SIGNED: the sums of FOLDER's downloads, in byte order of the names
    # whatever the locale's collation; then what made them.
    describe() {
        (cd "$1" && files=$(LC_ALL=C ls) && echo "$files" | xargs -d '\n' sha256sum -- >SHA256SUMS)
        signedTools=""
        [ "$2" = no ] || signedTools=osslsigncode
        # shellcheck disable=SC2086
        python3 "$src/packaging/release-metadata.py" "$1" "$commit" "$SOURCE_DATE_EPOCH" \
            "$version" "$2" "$environment" -- $tools $signedTools
    }
    # windowsDownloads TARGET HOOK TO: the zip and installer of the built program into TO,
    # makensis running the script HOOK on the uninstaller it writes. Every release goes
    # through a hook, signed or not: with one, makensis packs the uninstaller whole, so an
    # unsigned release made beside a signed one must have had one too.
    windowsDownloads() {
        build=$work/build-windows-$1
        printf '#!/bin/sh\nset -e\n%s\n' "$2" >"$work/uninstaller-hook-$1"
        chmod 755 "$work/uninstaller-hook-$1"
        cmake --build "$build" -j2 --target windows_downloads >&2
        cp "$build"/vessmar-"$version"-win*.zip "$build"/vessmar-"$version"-win*-setup.exe "$3/"
    }

    case $phase in
    --build)
        # The Windows programs and their downloads, from the presets of the commit
        # (CMakePresets.json), each built into a folder here.
        for target in x86_64 i686; do
            build=$work/build-windows-$target
            cmake -S "$src" --preset "windows-$target" -B "$build" \
                -DVESSMAR_NSIS_FINALIZE="$work/uninstaller-hook-$target" >&2
            cmake --build "$build" -j2 --target vessmar >&2
            windowsDownloads "$target" "cp \"\$1\" \"$work/uninstall-$target.exe\"" "$unsigned"
        done

        # The Debian package.
        build=$work/build-linux
        cmake -S "$src" --preset run -B "$build" >&2
        cmake --build "$build" -j2 >&2
        (cd "$build" && cpack -G DEB >&2)
        cp "$build"/vessmar_"$version"_*.deb "$unsigned/"

        # The web site, where this version has one.
        if [ -x "$src/scripts/build-web.sh" ]; then
            site=$work/build-web
            "$src/scripts/build-web.sh" "$site" >&2
            sh "$src/packaging/web-zip.sh" "$src" "$site" "$unsigned/vessmar-$version-web.zip" \
                "$SOURCE_DATE_EPOCH" >&2
        fi
        describe "$unsigned" no
        ;;
    --package)
        for target in x86_64 i686; do
            windowsDownloads "$target" "cmp -s \"\$1\" \"$work/uninstall-$target.exe\" ||
    { echo 'the uninstaller differs from the one signed' >&2; exit 1; }
cp \"$work/uninstall-$target.signed.exe\" \"\$1\"" "$out"
        done
        ;;
    --describe)
        for file in "$unsigned"/*.deb "$unsigned"/*-web.zip; do
            [ ! -f "$file" ] || cp "$file" "$out/"
        done
        describe "$out" yes
        ;;
    esac
    exit 0
    ;;
esac

# The release: the options, the checks, the export, the build, the signatures.
top=$(cd "$(dirname "$0")/.." && pwd -P)
here=$top
checkOnly=false
dirGiven=""
while [ $# -gt 0 ]; do
    case $1 in
    -h | --help)
        usage
        exit 0
        ;;
    --check) checkOnly=true ;;
    --repository)
        [ $# -ge 2 ] || {
            echo "release.sh: --repository needs a folder" >&2
            usage >&2
            exit 2
        }
        top=$(cd "$2" && pwd -P)
        shift
        ;;
    --)
        shift
        break
        ;;
    -*)
        echo "release.sh: unknown option $1" >&2
        usage >&2
        exit 2
        ;;
    *) break ;;
    esac
    shift
done
case $# in
0) ;;
1) dirGiven=$1 ;;
*)
    echo "release.sh: one DIR at most, given: $*" >&2
    usage >&2
    exit 2
    ;;
esac
. "$here/scripts/packages.sh"
# (g++: CMake's configure step, which scripts/version.sh asks for the version, needs it.)
ensurePackages git cmake ninja-build g++ python3 >&2
umask 022

fail() { echo "release.sh: $*" >&2; exit 1; }

# A release is made from a commit: without a repository (a source archive, a copy
# without .git) there is none to export, and nothing could tell a folder of the tree
# from one git ignores.
if [ "$(git -C "$top" rev-parse --show-toplevel 2>/dev/null)" != "$top" ] ||
    ! git -C "$top" rev-parse --verify -q HEAD >/dev/null 2>&1; then
    fail "$top is not a git repository with a commit (a source archive?): a release is made from a commit"
fi

# realPath PATH: absolute, symbolic links resolved, relative to the repository.
realPath() {
    case $1 in /*) set -- "$1" ;; *) set -- "$top/$1" ;; esac
    realpath -m -- "$1"
}
# guardFolder NAME FOLDER: refuses a folder that holds anything but an earlier release.
guardFolder() {
    folder=$2
    home=$(realpath -m -- "${HOME:-/}")
    case $folder in
    / | "$home") fail "$1 may not be $folder" ;;
    esac
    case $top/ in
    "$folder"/*) fail "$1 may not be the repository or a folder holding it ($folder)" ;;
    esac
    case $folder in
    "$top"/.git | "$top"/.git/*) fail "$1 may not be inside the repository's .git ($folder)" ;;
    "$top"/*)
        if ! git -C "$top" check-ignore -q -- "$folder/" || [ -n "$(git -C "$top" ls-files -- "$folder")" ]; then
            fail "$1 ($folder) is inside the repository and not a folder git ignores; choose an ignored one (release/) or one outside"
        fi
        ;;
    esac
    removable=""
    [ -e "$folder" ] || return 0
    [ -d "$folder" ] || fail "$1 ($folder) is not a folder"
    [ -n "$(ls -A -- "$folder")" ] || return 0
    if [ ! -f "$folder/SHA256SUMS" ] || [ -L "$folder/SHA256SUMS" ]; then
        fail "$1 ($folder) is not empty and holds no earlier release (no SHA256SUMS); choose another folder"
    fi
    # The names SHA256SUMS lists ("SUM  NAME" or "SUM *NAME").
    listed=$(sed -e 's/^[0-9a-f]\{64\} [ *]//' "$folder/SHA256SUMS")
    for entry in "$folder"/* "$folder"/.[!.]* "$folder"/..?*; do
        [ -e "$entry" ] || [ -L "$entry" ] || continue # a pattern that matched nothing
        name=${entry##*/}
        if [ -L "$entry" ] || [ ! -f "$entry" ]; then
            fail "$1 ($folder) holds $name, which is not a plain file (a release makes none); choose another folder"
        fi
        case $name in
        SHA256SUMS | BUILDINFO | provenance.intoto.json | SHA256SUMS.asc | BUILDINFO.asc | provenance.intoto.json.asc) ;;
        vessmar-* | vessmar_*)
            printf '%s\n' "$listed" | grep -qxF -- "$name" ||
                fail "$1 ($folder) holds $name, which its SHA256SUMS does not list; choose another folder"
            ;;
        *) fail "$1 ($folder) holds $name, which is neither a download of a release nor one of its records; choose another folder" ;;
        esac
        removable="$removable$name
"
    done
}
# clearFolder NAME FOLDER: checks FOLDER again, then removes the files of the earlier
# release it holds (the names guardFolder found), never the folder itself.
clearFolder() {
    guardFolder "$1" "$2"
    printf '%s' "$removable" | while IFS= read -r name; do
        rm -f -- "$2/$name"
    done
}

out=$(realPath "${dirGiven:-release}")
guardFolder DIR "$out"

signing=""
unsigned=""
if [ -n "${VESSMAR_SIGN_PKCS12:-}" ]; then
    [ -r "$VESSMAR_SIGN_PKCS12" ] || fail "cannot read VESSMAR_SIGN_PKCS12 ($VESSMAR_SIGN_PKCS12)"
    pkcs12=$(realpath -- "$VESSMAR_SIGN_PKCS12")
    if [ -z "${VESSMAR_SIGN_TIMESTAMP:-}" ] && [ "${VESSMAR_SIGN_NO_TIMESTAMP:-}" != 1 ]; then
        fail "signing needs VESSMAR_SIGN_TIMESTAMP (an RFC 3161 timestamp server) so that the signatures outlive the certificate; VESSMAR_SIGN_NO_TIMESTAMP=1 signs without one"
    fi
    if [ -n "${VESSMAR_UNSIGNED_DIR:-}" ]; then
        unsigned=$(realPath "$VESSMAR_UNSIGNED_DIR")
        guardFolder VESSMAR_UNSIGNED_DIR "$unsigned"
        case $unsigned/ in "$out"/*) fail "VESSMAR_UNSIGNED_DIR may not be DIR or inside it" ;; esac
        case $out/ in "$unsigned"/*) fail "DIR may not be inside VESSMAR_UNSIGNED_DIR" ;; esac
    fi
    ensurePackages osslsigncode openssl >&2
    # The password, tried now rather than at the first signature after the build: openssl
    # checks the file's integrity (its MAC) with it, reading it from a descriptor.
    probe=$(openssl pkcs12 -in "$pkcs12" -noout -passin fd:3 2>&1 3<<EOF
$password
EOF
    ) || fail "the password does not open VESSMAR_SIGN_PKCS12 ($VESSMAR_SIGN_PKCS12): $(echo "$probe" | head -n 1)"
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

# The release key signs a scratch file now, in batch mode and never asking for a
# passphrase (as it signs the release at the end), so that a key that is missing or
# whose passphrase gpg-agent does not hold stops the release before the build.
key=${VESSMAR_RELEASE_KEY:-}
gpgSign() { # gpgSign FILE: FILE.asc
    gpg --batch --yes --pinentry-mode error --local-user "$key" --armor --detach-sign \
        --output "$1.asc" "$1"
}
if [ -n "$key" ]; then
    ensurePackages gnupg >&2
    echo "a scratch file to try the release key on" >"$work/scratch"
    gpgSign "$work/scratch" 2>"$work/gpg.log" || fail "the release key $key (VESSMAR_RELEASE_KEY) cannot sign in batch mode: no such secret key, or one that needs a passphrase gpg-agent does not hold: $(tr '\n' ' ' <"$work/gpg.log")"
fi

# Only what is committed is released: a tree with changes or untracked files is refused,
# so that what was tried is what is built.
[ -z "$(git -C "$top" status --porcelain)" ] ||
    fail "$top has uncommitted changes or untracked files; commit or remove them first"
commit=$(git -C "$top" rev-parse --verify HEAD)
SOURCE_DATE_EPOCH=$(git -C "$top" log -1 --format=%ct "$commit")
if $checkOnly; then
    echo "release.sh: every check passed; nothing built (--check)" >&2
    exit 0
fi

# Every package the build uses, installed now: the build runs without apt.
ensurePackages "g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix nsis $BUILD_PACKAGES
    $WEB_PACKAGES" >&2

mkdir "$work/src" "$work/home"
git -C "$top" archive --format=tar "$commit" | tar -x -C "$work/src"

signMode=none
if [ -n "$signing" ]; then
    signMode=signed
    [ -z "$unsigned" ] || signMode=both
fi
# A phase of the build, by the exported commit's own script, in the clean environment.
buildPhase() {
    env -i PATH="$cleanPath" HOME="$work/home" LANG=C.UTF-8 SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH" \
        sh "$work/src/scripts/release.sh" "$1" "$work" "$commit" "$signMode" </dev/null
}
# signFiles FILE...: signs each Windows executable in place; the password is in a file
# only while they are signed.
signFiles() {
    secret=$work/secret
    (umask 077 && mkdir "$secret" && printf '%s' "$password" >"$secret/password")
    for file in "$@"; do
        signOne "$file"
    done
    rm -rf "$secret"
}
signOne() {
    file=$1
    set -- -pkcs12 "$pkcs12" -h sha256 -n vessmar
    [ -z "$password" ] || set -- "$@" -readpass "$secret/password"
    [ -z "${VESSMAR_SIGN_TIMESTAMP:-}" ] || set -- "$@" -ts "$VESSMAR_SIGN_TIMESTAMP"
    osslsigncode sign "$@" -in "$file" -out "$file.signed" >&2 </dev/null
    mv "$file.signed" "$file"
}

buildPhase --build
if [ -n "$signing" ]; then
    for target in x86_64 i686; do
        cp "$work/uninstall-$target.exe" "$work/uninstall-$target.signed.exe"
        signFiles "$work/build-windows-$target/win32/vessmar.exe" "$work/uninstall-$target.signed.exe"
    done
    buildPhase --package
    signFiles "$work"/out/*-setup.exe
    buildPhase --describe
fi
password=""

# The OpenPGP signatures, in the temporary folder: a failure leaves DIR as it was.
if [ -n "$key" ]; then
    for folder in "$work/out" ${unsigned:+"$work/unsigned"}; do
        for file in SHA256SUMS BUILDINFO provenance.intoto.json; do
            gpgSign "$folder/$file" >&2 || fail "the release key $key could not sign $file (did gpg-agent forget its passphrase?); $out is as it was"
        done
    done
fi

# place FROM TO: the release into its folder, SHA256SUMS first so that a folder left half
# written still passes for a release.
place() {
    clearFolder "$3" "$2"
    mkdir -p "$2"
    cp "$1/SHA256SUMS" "$2/"
    cp "$1"/* "$2/"
}
[ -z "$unsigned" ] || place "$work/unsigned" "$unsigned" VESSMAR_UNSIGNED_DIR
place "$work/out" "$out" DIR
echo "$out"
