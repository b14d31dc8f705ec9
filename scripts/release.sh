#!/bin/sh
# Builds every download of this version into one folder and prints the folder's path as
# its last line:
#   - the Windows programs, 64-bit and 32-bit, each as a portable zip and an installer;
#   - the Debian package;
#   - the web site as a zip, when this version has the browser front end;
#   - SHA256SUMS of the downloads, in the form `sha256sum -c SHA256SUMS` checks;
#   - BUILDINFO (the commit, SOURCE_DATE_EPOCH, the build command and environment, the
#     Debian package and version of every tool that made a download) and
#     provenance.intoto.json (an in-toto v1 statement, SLSA v1 provenance, whose subjects
#     are the downloads with their SHA-256), both from packaging/release-metadata.py;
#   - with VESSMAR_RELEASE_KEY, SHA256SUMS.asc, BUILDINFO.asc and provenance.intoto.json.asc:
#     detached, armoured OpenPGP signatures made with that key by gpg (GNUPGHOME is
#     honoured).
#   scripts/release.sh [--repository REPO] [DIR]   (default: release; REPO: this one's)
#
# It refuses a repository with uncommitted changes or untracked files, exports the commit
# (HEAD, with git archive) into a temporary folder and runs the build there, with this
# same script of the exported commit, under a clean environment: `env -i` with a fixed
# PATH (/usr/bin:/bin:/usr/sbin:/sbin), an empty HOME, LANG=C.UTF-8 and
# SOURCE_DATE_EPOCH, nothing else. So no compiler, linker or emscripten flag (CFLAGS,
# CXXFLAGS, LDFLAGS, EMCC_CFLAGS...), no CMAKE_* variable, no tool early on the caller's
# PATH and no password reaches a build tool. --repository REPO names the repository to
# export from when this script is itself an exported copy (scripts/verify-release.sh).
#
# DIR is emptied first. DIR (and VESSMAR_UNSIGNED_DIR) must not be /, $HOME, the
# repository or a folder holding it, and must be missing, empty or an earlier release
# (holding SHA256SUMS), so that a mistyped folder is never wiped.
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
# The password reaches osslsigncode alone, in a file only this user can read (made under
# umask 077 in this script's temporary folder, removed however the script ends) named by
# -readpass: Debian 12's osslsigncode cannot read it from a descriptor, and a command line
# is visible to every user. Each vessmar.exe is signed before it goes into its zip and
# installer, each uninstaller as makensis writes it (!uninstfinalize) and each installer
# after it is made; everything is summed after signing. Without a certificate nothing is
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

# The clean environment of the build, and the packages whose tools make the downloads.
cleanPath=$PATH
# Commands (their Debian packages are looked up on cleanPath) and packages (libraries and
# headers) that BUILDINFO names: git and tar export the source; the compilers, cmake,
# ninja, makensis, osslsigncode, emscripten and its LLVM, node, rsvg-convert and Python
# make the files.
releaseTools="git tar cmake ninja python3 g++ gcc ld x86_64-w64-mingw32-g++-posix
    x86_64-w64-mingw32-ld i686-w64-mingw32-g++-posix i686-w64-mingw32-ld makensis"
releaseToolsWeb="emcc clang-14 wasm-ld-14 wasm-opt node rsvg-convert"
releasePackages="libc6-dev libstdc++-12-dev qt6-base-dev qt6-base-dev-tools libgl-dev
    mingw-w64-x86-64-dev mingw-w64-i686-dev"

if [ "${1:-}" = "--build" ]; then
    # The build itself, run as `release.sh --build WORK COMMIT SIGN` from the exported
    # commit under the clean environment (see the end of this script). WORK holds src/
    # (the export), and gets out/ and, when SIGN is "both", unsigned/. SIGN: "none",
    # "signed" or "both"; when signing, WORK/sign.sh signs a file in place.
    work=$2 commit=$3 signMode=$4
    umask 022
    src=$work/src
    cd "$src"
    version=$(scripts/version.sh "$src")
    out=$work/out
    mkdir -p "$out"
    unsigned=""
    if [ "$signMode" = both ]; then
        unsigned=$work/unsigned
        mkdir -p "$unsigned"
    fi
    sign() { [ "$signMode" = none ] || "$work/sign.sh" "$1"; }
    # makensis runs WORK/uninstaller-hook on each uninstaller it writes: nothing while the
    # unsigned downloads are made, signing once the programs are signed. Every release
    # goes through it, signed or not: with the hook makensis packs the uninstaller whole,
    # so an unsigned release made beside a signed one must have had it too.
    hook=$work/uninstaller-hook
    printf '#!/bin/sh\nexit 0\n' >"$hook"
    chmod 755 "$hook"

    # The Windows programs and their downloads, from the presets of the commit
    # (CMakePresets.json), each built into a folder here.
    for target in x86_64 i686; do
        printf '#!/bin/sh\nexit 0\n' >"$hook"
        build=$work/build-windows-$target
        cmake -S "$src" --preset "windows-$target" -B "$build" -DVESSMAR_NSIS_FINALIZE="$hook" >&2
        cmake --build "$build" -j2 --target vessmar >&2
        if [ -n "$unsigned" ]; then
            cmake --build "$build" -j2 --target windows_downloads >&2
            cp "$build"/vessmar-"$version"-win*.zip "$build"/vessmar-"$version"-win*-setup.exe "$unsigned/"
        fi
        if [ "$signMode" != none ]; then
            printf '#!/bin/sh\nexec "%s" "$1"\n' "$work/sign.sh" >"$hook"
        fi
        sign "$build/win32/vessmar.exe"
        cmake --build "$build" -j2 --target windows_downloads >&2
        cp "$build"/vessmar-"$version"-win*.zip "$build"/vessmar-"$version"-win*-setup.exe "$out/"
    done
    for installer in "$out"/*-setup.exe; do
        sign "$installer"
    done

    # The Debian package.
    build=$work/build-linux
    cmake -S "$src" --preset run -B "$build" >&2
    cmake --build "$build" -j2 >&2
    (cd "$build" && cpack -G DEB >&2)
    cp "$build"/vessmar_"$version"_*.deb "$out/"

    # The web site, where this version has one, with the notices of what the WebAssembly
    # module holds beside the page (linked from nowhere).
    tools=$releaseTools
    if [ -x "$src/scripts/build-web.sh" ]; then
        site=$("$src/scripts/build-web.sh" "$work/build-web" | tail -n 1)
        cmake -DLIST="$src/packaging/notices.list" -DDOWNLOAD=web -DOUT="$site/NOTICES.txt" \
            -P "$src/packaging/notices.cmake" >&2
        python3 "$src/packaging/zip.py" "$out/vessmar-$version-web.zip" "$SOURCE_DATE_EPOCH" "$site"
        tools="$tools $releaseToolsWeb"
    fi

    # In byte order of the names, whatever the locale's collation; then what made them.
    environment="env -i PATH=$PATH HOME=<an empty folder> LANG=$LANG SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH"
    describe() { # describe FOLDER SIGNED
        (cd "$1" && files=$(LC_ALL=C ls) && echo "$files" | xargs -d '\n' sha256sum -- >SHA256SUMS)
        signedTools=""
        [ "$2" = no ] || signedTools=osslsigncode
        # shellcheck disable=SC2086
        python3 "$src/packaging/release-metadata.py" "$1" "$commit" "$SOURCE_DATE_EPOCH" \
            "$version" "$2" "$environment" -- $tools $signedTools -- $releasePackages
    }
    if [ -n "$unsigned" ]; then
        for file in "$out"/*.deb "$out"/*-web.zip; do
            [ -f "$file" ] && cp "$file" "$unsigned/"
        done
        describe "$unsigned" no
    fi
    if [ "$signMode" = none ]; then describe "$out" no; else describe "$out" yes; fi
    exit 0
fi

# The release: checks, the export, the clean build, the OpenPGP signatures.
top=$(cd "$(dirname "$0")/.." && pwd -P)
if [ "${1:-}" = "--repository" ]; then
    top=$(cd "$2" && pwd -P)
    shift 2
fi
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/packages.sh"
# (g++: CMake's configure step, which scripts/version.sh asks for the version, needs it.)
ensurePackages git cmake ninja-build g++ python3 >&2
umask 022

fail() { echo "release.sh: $*" >&2; exit 1; }

# realPath PATH: absolute, symbolic links resolved, relative to the repository.
realPath() {
    case $1 in /*) set -- "$1" ;; *) set -- "$top/$1" ;; esac
    realpath -m -- "$1"
}
# guardFolder NAME PATH: refuses a folder whose emptying could lose anything but a release.
guardFolder() {
    folder=$(realPath "$2")
    home=$(realpath -m -- "${HOME:-/}")
    case $folder in
    / | "$home") fail "$1 may not be $folder" ;;
    esac
    case $top/ in
    "$folder"/*) fail "$1 may not be the repository or a folder holding it ($folder)" ;;
    esac
    if [ -d "$folder" ] && [ -n "$(ls -A "$folder")" ] && [ ! -f "$folder/SHA256SUMS" ]; then
        fail "$1 ($folder) is not empty and holds no earlier release; choose another folder"
    fi
    [ ! -e "$folder" ] || [ -d "$folder" ] || fail "$1 ($folder) is not a folder"
}

out=$(realPath "${1:-release}")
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
        [ "$unsigned" != "$out" ] || fail "VESSMAR_UNSIGNED_DIR may not be DIR"
    fi
    ensurePackages osslsigncode >&2
    signing=yes
    echo "Signing with $VESSMAR_SIGN_PKCS12" >&2
else
    echo "No code-signing certificate (VESSMAR_SIGN_PKCS12): nothing is signed" >&2
fi
key=${VESSMAR_RELEASE_KEY:-}
if [ -n "$key" ]; then
    ensurePackages gnupg >&2
    gpg --batch --list-secret-keys -- "$key" >/dev/null 2>&1 ||
        fail "no secret OpenPGP key $key (VESSMAR_RELEASE_KEY) in gpg's keyring"
fi

# Only what is committed is released: a tree with changes or untracked files is refused,
# so that what was tried is what is built.
[ -z "$(git -C "$top" status --porcelain)" ] ||
    fail "$top has uncommitted changes or untracked files; commit or remove them first"
commit=$(git -C "$top" rev-parse --verify HEAD)
SOURCE_DATE_EPOCH=$(git -C "$top" log -1 --format=%ct "$commit")

# Every package the build uses, installed now: the build runs without apt.
ensurePackages "g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix nsis $BUILD_PACKAGES
    $WEB_PACKAGES" >&2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A signal ends the script through its exit, so that the folder (and the password file
# in it) goes then too.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
mkdir "$work/src" "$work/home"
git -C "$top" archive --format=tar "$commit" | tar -x -C "$work/src"

signMode=none
if [ -n "$signing" ]; then
    signMode=signed
    [ -z "$unsigned" ] || signMode=both
    # sign.sh FILE signs a Windows executable in place; the password in a file beside it.
    quote() { printf "'%s'" "$(printf '%s' "$1" | sed "s/'/'\\\\''/g")"; }
    options="-pkcs12 $(quote "$pkcs12") -h sha256 -n vessmar"
    if [ -n "$password" ]; then
        (umask 077 && printf '%s' "$password" >"$work/password")
        options="$options -readpass $(quote "$work/password")"
    fi
    password=""
    if [ -n "${VESSMAR_SIGN_TIMESTAMP:-}" ]; then
        options="$options -ts $(quote "$VESSMAR_SIGN_TIMESTAMP")"
    fi
    cat >"$work/sign.sh" <<EOF
#!/bin/sh
set -eu
osslsigncode sign $options -in "\$1" -out "\$1.signed" >&2 </dev/null
mv "\$1.signed" "\$1"
EOF
    chmod 700 "$work/sign.sh"
fi
password=""

# The build, by the exported commit's own script, in the clean environment.
env -i PATH="$cleanPath" HOME="$work/home" LANG=C.UTF-8 SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH" \
    sh "$work/src/scripts/release.sh" --build "$work" "$commit" "$signMode" </dev/null

# place FROM TO: the release into its folder, signed with the release key when one is given.
place() {
    rm -rf "$2"
    mkdir -p "$2"
    cp "$1"/* "$2/"
    [ -n "$key" ] || return 0
    for file in SHA256SUMS BUILDINFO provenance.intoto.json; do
        gpg --batch --yes --local-user "$key" --armor --detach-sign \
            --output "$2/$file.asc" "$2/$file" >&2
    done
}
[ -z "$unsigned" ] || place "$work/unsigned" "$unsigned"
place "$work/out" "$out"
echo "$out"
