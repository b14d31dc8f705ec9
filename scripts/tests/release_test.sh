#!/bin/sh
# The release command end to end. (What it refuses before it builds anything, BUILDINFO's
# packages against the machine's, verify-release.sh naming a package that differs and the
# web zip's making are checked in seconds by scripts/tests/release_checks_test.sh.)
# One release, signed with a throw-away self-signed certificate whose password is given
# as VESSMAR_SIGN_PASSWORD, and with a throw-away OpenPGP key, into a folder holding an
# earlier release (whose files it replaces, keeping the folder), while every process's
# environment and command line on the machine is watched
# (scripts/tests/watch-environ.py): the password is in none of the build tools (the
# watcher must have seen the compilers and cmake for that to count), and no file the
# build phases could find held it or named the certificate. Checked in it: every
# download is there; every Windows executable (the programs in the zips, the installers)
# carries a signature that verifies against the certificate, the uninstaller packed in
# each installer included; SHA256SUMS covers every
# download and checks; BUILDINFO names the commit, SOURCE_DATE_EPOCH and the installed
# version of the tools and of the packages whose files end up in the downloads; the web
# zip holds every file its sw.js names with that digest, the notices and _headers; the
# provenance statement's subjects are exactly the sums; the
# OpenPGP signatures verify and fail on a changed file.
# And the unsigned release made beside it from the same build: it is rebuilt byte for
# byte by scripts/verify-release.sh run with compiler, linker, emscripten and CMake
# variables planted in its environment and stand-in tools early on its PATH, which must
# change nothing (the same SHA256SUMS, BUILDINFO and provenance) and run nothing; every
# download holds the notices that packaging/notices.list gives it, the Debian package
# passes lintian's copyright checks, and each signed program is the unsigned one plus
# its signature.
#   scripts/tests/release_test.sh
# The release is built twice in all (the signed one with its unsigned twin, and the
# rebuild): the planted environment rides on the rebuild that checks reproducibility
# anyway, rather than costing a build of its own.
set -eu
cd "$(dirname "$0")/../.."
top=$(pwd -P)
. scripts/packages.sh
ensurePackages "$RELEASE_PACKAGES" >&2

work=$(mktemp -d)
watcher=""
trap '[ -z "$watcher" ] || kill "$watcher" 2>/dev/null
    [ ! -d "$work/gnupg" ] || GNUPGHOME="$work/gnupg" gpgconf --kill gpg-agent
    rm -rf "$work"' EXIT

# A tree that came without its repository (the source archive) is first committed as it
# is, what .gitignore leaves out left out, into a throw-away repository, and the test runs
# there: a release is built from a commit only.
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" != "$top" ]; then
    git init -q "$work/source"
    git --git-dir="$work/source/.git" --work-tree="$top" add -A
    git -C "$work/source" -c user.name="release test" -c user.email=release-test@vessmar.invalid \
        commit -qm "the source tree as it came"
    git -C "$work/source" reset -q --hard
    top="$work/source"
    cd "$top"
fi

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
# The throw-away certificate; its password, different on every run so that nothing else
# on the machine holds it by chance, reaches openssl through a file, never a command line.
password="pass word;\$1 $(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"
(umask 077 && printf '%s\n' "$password" >"$work/password")
openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -nodes -subj "/CN=vessmar release test" \
    -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -out "$work/cert.p12" \
    -passout "file:$work/password"

# What release.sh refuses before it builds anything is checked in seconds by
# scripts/tests/release_checks_test.sh.

# DIR holds an earlier release, in a folder whose mode says whether it is the same one
# afterwards: the release replaces the earlier one's files, never the folder.
mkdir -m 750 "$work/release"
echo "an earlier download" >"$work/release/vessmar-0.9.0.0-win64.zip"
(cd "$work/release" && sha256sum vessmar-0.9.0.0-win64.zip >SHA256SUMS && echo "earlier" >BUILDINFO.asc)

# A throw-away OpenPGP key for the release's own signatures.
export GNUPGHOME="$work/gnupg"
mkdir -m 700 "$GNUPGHOME"
gpg --batch --quiet --passphrase '' --quick-gen-key "vessmar release test <release-test@vessmar.invalid>" \
    ed25519 sign never 2>/dev/null
fingerprint=$(gpg --batch --with-colons --list-secret-keys | awk -F: '/^fpr:/ { print $10; exit }')

# The signed release, and from the same build the unsigned one, watched.
commit=$(git rev-parse HEAD)
epoch=$(git log -1 --format=%ct)
python3 scripts/tests/watch-environ.py "SOURCE_DATE_EPOCH=$epoch" "$work/watch.json" "$work/cert.p12" \
    <"$work/password" &
watcher=$!
started=$(date +%s)
out=$(VESSMAR_SIGN_PKCS12="$work/cert.p12" VESSMAR_SIGN_PASSWORD="$password" VESSMAR_SIGN_NO_TIMESTAMP=1 \
    VESSMAR_UNSIGNED_DIR="$work/plain" VESSMAR_RELEASE_KEY="$fingerprint" \
    scripts/release.sh "$work/release" | tail -n 1)
echo "release (signed and unsigned): $(($(date +%s) - started)) s" >&2
kill "$watcher"
wait "$watcher" || true
watcher=""
check "the release prints its folder" test "$out" = "$work/release"
check "the earlier release's files are gone" sh -c \
    'test ! -e "$1/vessmar-0.9.0.0-win64.zip" && ! grep -q earlier "$1/BUILDINFO.asc"' - "$out"
check "and its folder is the same one" test "$(stat -c %a "$out")" = 750

# The password: in no process's environment or command line but that of the command the
# test started with it (release.sh before it starts itself again without it), and the
# watcher saw the build tools' environments.
check "the password is in no build tool's environment or command line" python3 -c '
import json, sys
report = json.load(open(sys.argv[1]))
leaks = [p for p in report["secret"]
         if not (p["where"] == "environ" and "scripts/release.sh" in p["cmdline"]
                 and "--password-on-3" not in p["cmdline"] and "--build" not in p["cmdline"])]
print("scans:", report["scans"], "build processes seen:", " ".join(report["marked"]))
for leak in leaks:
    print("LEAK:", leak)
seen = set(report["marked"])
sys.exit(1 if leaks or not {"cmake", "cc1plus"} <= seen else 0)' "$work/watch.json"
cat "$work/last.log" >&2
# And no secret present while the build runs: no file the build could find in the
# release's temporary folder held the password or named the certificate, in every
# phase (the export and the build folders aside).
check "no file the build could find held the password or named the certificate" python3 -c '
import json, sys
report = json.load(open(sys.argv[1]))
print("build phases seen:", " ".join(report["phases"]))
for exposed in report["exposed"]:
    print("EXPOSED:", exposed)
sys.exit(1 if report["exposed"] or not {"--build", "--package"} <= set(report["phases"]) else 0)' \
    "$work/watch.json"

version=$(scripts/version.sh)
expected="vessmar-$version-win64.zip vessmar-$version-win64-setup.exe
vessmar-$version-win32.zip vessmar-$version-win32-setup.exe vessmar_${version}_amd64.deb"
[ -x scripts/build-web.sh ] && expected="$expected vessmar-$version-web.zip"
for file in $expected SHA256SUMS BUILDINFO provenance.intoto.json; do
    check "$file is in the release" test -s "$out/$file"
done

# What the release says of its making.
plain=$work/plain
for release in "$out" "$plain"; do
    check "BUILDINFO names the commit" grep -qx "Commit: $commit" "$release/BUILDINFO"
    check "BUILDINFO names SOURCE_DATE_EPOCH" grep -qx "Source-Date-Epoch: $epoch" "$release/BUILDINFO"
    check "BUILDINFO names the build command" grep -qx "Build-Command: scripts/release.sh" "$release/BUILDINFO"
    # The tools, and packages whose files end up in the downloads: NSIS's stubs, the
    # MinGW-w64 run-time, the page's templates, the icons' renderer, the JSON headers.
    for package in cmake ninja-build nsis g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix \
        g++-12 qt6-base-dev git nsis-common gcc-mingw-w64-x86-64-posix-runtime \
        gcc-mingw-w64-i686-posix-runtime python3-jinja2 librsvg2-2 nlohmann-json3-dev; do
        installed=$(dpkg-query -W -f='${Version}' "$package")
        check "BUILDINFO names $package $installed" grep -q "^ $package:[a-z0-9]* (= $installed)" "$release/BUILDINFO"
    done
    if [ -x scripts/build-web.sh ]; then
        check "BUILDINFO names emscripten and node" sh -c \
            'grep -q "^ emscripten:" "$1" && grep -q "^ nodejs:" "$1"' - "$release/BUILDINFO"
    fi
    check "the provenance's subjects are the downloads with their sums" python3 -c '
import json, sys
folder = sys.argv[1]
statement = json.load(open(folder + "/provenance.intoto.json"))
assert statement["_type"] == "https://in-toto.io/Statement/v1", statement["_type"]
assert statement["predicateType"] == "https://slsa.dev/provenance/v1", statement["predicateType"]
sums = [line.split(None, 1) for line in open(folder + "/SHA256SUMS").read().splitlines()]
subjects = [(s["name"], s["digest"]["sha256"]) for s in statement["subject"]]
assert subjects == [(name, digest) for digest, name in sums], (subjects, sums)
definition = statement["predicate"]["buildDefinition"]
assert definition["externalParameters"]["source"]["commit"] == sys.argv[2]
assert definition["internalParameters"]["SOURCE_DATE_EPOCH"] == sys.argv[3]
' "$release" "$commit" "$epoch"
    # The OpenPGP signatures verify, with the release key, and not for a changed file.
    for file in SHA256SUMS BUILDINFO provenance.intoto.json; do
        check "$(basename "$release")/$file.asc verifies" \
            gpg --batch --status-fd 1 --verify "$release/$file.asc" "$release/$file"
        check "$(basename "$release")/$file.asc is the release key's" \
            sh -c 'gpg --batch --status-fd 1 --verify "$1.asc" "$1" 2>/dev/null | grep -q "VALIDSIG $2"' \
            - "$release/$file" "$fingerprint"
    done
done
check "the signed release's BUILDINFO names osslsigncode as a tool" grep -q '^Build-Tools: .*osslsigncode' "$out/BUILDINFO"
check "the unsigned release's does not" sh -c '! grep -q "^Build-Tools: .*osslsigncode" "$1"' - "$plain/BUILDINFO"
check "the signed release is code-signed, says BUILDINFO" grep -qx "Code-Signed: yes" "$out/BUILDINFO"
check "the unsigned one is not" grep -qx "Code-Signed: no" "$plain/BUILDINFO"
cp "$out/BUILDINFO" "$work/BUILDINFO.changed" && echo " planted (= 1)" >>"$work/BUILDINFO.changed"
check "a changed BUILDINFO fails its signature" sh -c '! gpg --batch --verify "$1" "$2"' - \
    "$out/BUILDINFO.asc" "$work/BUILDINFO.changed"

# The unsigned release: rebuilt byte for byte by verify-release.sh from a shell full of
# flags and stand-in tools. Each stand-in (and the compiler launcher CMake would take
# from CMAKE_CXX_COMPILER_LAUNCHER) writes its name to planted.log and runs the real tool.
for file in $expected SHA256SUMS BUILDINFO provenance.intoto.json; do
    check "$file is in the unsigned release" test -s "$plain/$file"
done
mkdir "$work/planted"
for tool in cmake ninja c++ g++ gcc cc x86_64-w64-mingw32-g++-posix i686-w64-mingw32-g++-posix \
    emcc em++ makensis node python3 launcher; do
    printf '#!/bin/sh\necho %s >>"%s"\n' "$tool" "$work/planted.log" >"$work/planted/$tool"
    if [ "$tool" = launcher ]; then
        echo 'exec "$@"' >>"$work/planted/$tool"
    else
        printf 'exec /usr/bin/%s "$@"\n' "$tool" >>"$work/planted/$tool"
    fi
    chmod 755 "$work/planted/$tool"
done
check "a stand-in records that it ran" sh -c \
    '"$1/planted/cmake" --version && grep -qx cmake "$1/planted.log"' - "$work"
: >"$work/planted.log"
check "an unsigned release is rebuilt byte for byte from a shell with planted flags" \
    env PATH="$work/planted:$PATH" CFLAGS="-DPLANTED -fstack-protector-all" \
    CXXFLAGS="-DPLANTED -fstack-protector-all" CPPFLAGS=-DPLANTED LDFLAGS=-Wl,--build-id=none \
    EMCC_CFLAGS="-DPLANTED -g" CMAKE_CXX_FLAGS=-DPLANTED CMAKE_BUILD_TYPE=Debug \
    CMAKE_CXX_COMPILER_LAUNCHER="$work/planted/launcher" CMAKE_GENERATOR="Unix Makefiles" \
    scripts/verify-release.sh "$plain"
cp "$work/last.log" "$work/verify.log"
cat "$work/verify.log"
check "the rebuild's SHA256SUMS is the release's" grep -qx "identical: SHA256SUMS" "$work/verify.log"
check "verify-release.sh found the packages of BUILDINFO installed" \
    grep -q "^packages: all [0-9]* that BUILDINFO names have its versions here" "$work/verify.log"
check "no stand-in tool and no planted launcher ran" test ! -s "$work/planted.log"
cat "$work/planted.log" >&2 2>/dev/null || true

# (verify-release.sh naming a package whose version differs and refusing a release of
# another commit: scripts/tests/release_checks_test.sh.)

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
    # Every file sw.js names, with the digest it names (as the deploy check of
    # docs/web.md finds them on the host), and besides them only sw.js, the screenshots
    # the manifest shows in an install dialog (which the worker does not keep), the
    # notices and the headers: never the kill switch, which is uploaded only when needed.
    check "the web zip holds the site as its sw.js names it, the notices and the headers" python3 -c '
import base64, hashlib, json, os, re, sys
site = sys.argv[1]
manifest = json.load(open(os.path.join(site, "manifest.webmanifest"), encoding="utf-8"))
screenshots = {shot["src"] for shot in manifest["screenshots"]}
assert screenshots and all(os.path.isfile(os.path.join(site, name)) for name in screenshots)
pairs = re.findall(r"\[\x27([^\x27]+)\x27, \x27(sha384-[^\x27]+)\x27\]", open(site + "/sw.js").read())
named = {("index.html" if name == "./" else name): digest for name, digest in pairs}
assert len(named) >= 5, named
for name, digest in named.items():
    data = open(os.path.join(site, name), "rb").read()
    assert "sha384-" + base64.b64encode(hashlib.sha384(data).digest()).decode() == digest, name
present = set(os.listdir(site))
extras = present - set(named) - screenshots - {"sw.js"}
assert extras == {"NOTICES.txt", "_headers"}, sorted(extras)
' "$work/plain-site"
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
# The installers, and what they install: 7-Zip unpacks an NSIS installer, the uninstaller
# too (makensis packs it whole when it is finalised, as the release does).
for installer in "$out"/*-setup.exe; do
    check "$(basename "$installer") is signed" verify "$installer"
    unpacked=$work/installers/$(basename "$installer" .exe)
    mkdir -p "$unpacked"
    7z x -o"$unpacked" "$installer" >/dev/null
    check "the uninstaller in $(basename "$installer") is signed" verify "$unpacked/uninstall.exe"
    check "the program in $(basename "$installer") is signed" verify "$unpacked/vessmar.exe"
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

# The sums: one line for every download, and they check.
listed=$(cut -d' ' -f3- "$out/SHA256SUMS" | sort | tr '\n' ' ')
present=$(cd "$out" && for file in *; do
    case $file in
    SHA256SUMS | BUILDINFO | provenance.intoto.json | *.asc) ;;
    *) echo "$file" ;;
    esac
done | sort | tr '\n' ' ')
check "SHA256SUMS lists every download" test "$listed" = "$present"
check "sha256sum -c passes in the release folder" sh -c 'cd "$1" && sha256sum -c SHA256SUMS' - "$out"
printf 'x' >>"$out/vessmar_${version}_amd64.deb"
check "a changed download fails the sums" sh -c '! (cd "$1" && sha256sum -c --quiet SHA256SUMS)' - "$out"

echo "release: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
