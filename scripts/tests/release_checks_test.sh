#!/bin/sh
# What scripts/release.sh refuses or checks before it builds anything, and the parts of a
# release that can be tried without building one; in seconds (scripts/tests/release_test.sh
# builds two whole releases):
#   - the options: --help prints the usage and makes nothing (no ./--help), an unknown
#     option or a second DIR is refused with status 2;
#   - the folders, as DIR and as VESSMAR_UNSIGNED_DIR: /, $HOME, the repository and a
#     folder holding it; inside the repository a folder git does not ignore; a folder that
#     holds anything but an earlier release (a downloads folder with a SHA256SUMS beside
#     precious.txt and sub/thesis.tex, a file SHA256SUMS does not list, a symbolic link),
#     each left as it was; an earlier release, an empty and a missing folder and an
#     ignored one in the repository pass (release.sh --check stops before the build);
#   - signing: an unreadable certificate or password file, no timestamp server, a wrong
#     password (found by openssl before the build), and as the release key one that is
#     missing or needs a passphrase (a scratch signature in batch mode); the right
#     password and a key without a passphrase pass;
#   - a changed or an untracked file in the repository, and a source archive (no commit);
#   - BUILDINFO names every installed Debian package with its version
#     (packaging/release-metadata.py on a folder of one file), and verify-release.sh
#     names a package whose version differs from BUILDINFO's (python3-jinja2, which
#     renders the page) and refuses a release of another commit;
#   - the web zip (packaging/web-zip.sh) holds the site folder's files and beside them
#     NOTICES.txt and _headers, and nothing else.
# The checks that need a clean repository run on a clone of HEAD: commit first.
#   scripts/tests/release_checks_test.sh
set -eu
PATH=/usr/bin:/bin:/usr/sbin:/sbin
cd "$(dirname "$0")/../.."
top=$(pwd -P)
. scripts/packages.sh
ensurePackages git cmake python3 python3-jinja2 openssl gnupg unzip >&2

work=$(mktemp -d)
trap '[ ! -d "$work/gnupg" ] || GNUPGHOME="$work/gnupg" gpgconf --kill gpg-agent
    rm -rf "$work"' EXIT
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
# refused DESCRIPTION MESSAGE COMMAND...: the command fails saying MESSAGE.
refused() {
    description=$1 message=$2
    shift 2
    if "$@" >"$work/refusal.log" 2>&1; then
        check "$description" cat "$work/refusal.log"
        check "$description" false
    elif ! grep -q -- "$message" "$work/refusal.log"; then
        check "$description" cat "$work/refusal.log"
        check "$description" false
    else
        check "$description" true
    fi
}
# passes DESCRIPTION COMMAND...: release.sh --check (given in COMMAND) passes every check.
passes() {
    description=$1
    shift
    if "$@" >"$work/pass.log" 2>&1 && grep -q "every check passed" "$work/pass.log"; then
        check "$description" true
    else
        check "$description" cat "$work/pass.log"
        check "$description" false
    fi
}
# state FOLDER: every path in FOLDER with its contents' sum, to compare before and after.
state() { (cd "$1" && find . -print | LC_ALL=C sort && find . -type f -exec sha256sum {} + | LC_ALL=C sort); }

# A tree that came without its repository (the source archive) is first committed as it
# is, what .gitignore leaves out left out, into a throw-away repository to clone.
source=$top
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" != "$top" ]; then
    git init -q "$work/source"
    git --git-dir="$work/source/.git" --work-tree="$top" add -A
    git -C "$work/source" -c user.name="release test" -c user.email=release-test@vessmar.invalid \
        commit -qm "the source tree as it came"
    source=$work/source
fi
git clone -q "$source" "$work/clone"
clone=$work/clone
release=$clone/scripts/release.sh

# The options.
for option in --help -h; do
    check "release.sh $option prints the usage" sh -c '"$1" "$2" | grep -q "^usage: scripts/release.sh"' - "$release" "$option"
done
check "and makes nothing" sh -c 'test ! -e "$1/--help" && test ! -e "$1/release" && test -z "$(git -C "$1" status --porcelain)"' - "$clone"
check "an unknown option is refused with status 2" sh -c \
    '"$1" --hepl "$2/x" 2>"$2/options.log"; test $? -eq 2 && grep -q "unknown option --hepl" "$2/options.log"' - "$release" "$work"
check "a second DIR is refused with status 2" sh -c '"$1" "$2/a" "$2/b"; test $? -eq 2' - "$release" "$work"
check "nothing was made for them" sh -c 'test ! -e "$1/x" && test ! -e "$1/a" && test ! -e "$1/b"' - "$work"

# The throw-away certificate; its password, different on every run.
password="pass word;\$1 $(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"
(umask 077 && printf '%s\n' "$password" >"$work/password" && printf 'not %s\n' "$password" >"$work/wrong")
openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -nodes -subj "/CN=vessmar release test" \
    -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -out "$work/cert.p12" \
    -passout "file:$work/password"
signingEnv="VESSMAR_SIGN_PKCS12=$work/cert.p12 VESSMAR_SIGN_PASSWORD_FILE=$work/password VESSMAR_SIGN_NO_TIMESTAMP=1"

# The folders. Each refused one must be left as it was.
downloads=$work/downloads
mkdir -p "$downloads/sub"
echo "a download" >"$downloads/vessmar-1.0.0.0-win64.zip"
(cd "$downloads" && sha256sum vessmar-1.0.0.0-win64.zip >SHA256SUMS)
echo "kept" >"$downloads/precious.txt"
echo "kept" >"$downloads/sub/thesis.tex"
state "$downloads" >"$work/downloads.before"
# shellcheck disable=SC2086
for variable in DIR VESSMAR_UNSIGNED_DIR; do
    run() { # run FOLDER: release.sh --check with FOLDER as DIR or as VESSMAR_UNSIGNED_DIR
        if [ "$variable" = DIR ]; then
            "$release" --check "$1"
        else
            env $signingEnv VESSMAR_UNSIGNED_DIR="$1" "$release" --check "$work/refused"
        fi
    }
    refused "$variable: a downloads folder with SHA256SUMS, other files and a subfolder is refused" \
        "holds precious.txt\|holds sub" run "$downloads"
    rm -r "$downloads/sub"
    refused "$variable: a file SHA256SUMS does not list is refused" "holds precious.txt" run "$downloads"
    mkdir "$downloads/sub" && echo "kept" >"$downloads/sub/thesis.tex"
    mv "$downloads/precious.txt" "$work/"
    refused "$variable: a subfolder is refused" "holds sub, which is not a plain file" run "$downloads"
    mv "$work/precious.txt" "$downloads/"
    state "$downloads" >"$work/downloads.after"
    check "$variable: the downloads folder is as it was" cmp "$work/downloads.before" "$work/downloads.after"

    # An earlier release, and the names it may hold.
    earlier=$work/earlier-$variable
    mkdir "$earlier"
    echo "a download" >"$earlier/vessmar-1.0.0.0-win64.zip"
    (cd "$earlier" && sha256sum vessmar-1.0.0.0-win64.zip >SHA256SUMS)
    for file in BUILDINFO provenance.intoto.json SHA256SUMS.asc BUILDINFO.asc provenance.intoto.json.asc; do
        echo "a record" >"$earlier/$file"
    done
    passes "$variable: an earlier release passes" run "$earlier"
    echo "unlisted" >"$earlier/vessmar-0.9.0.0-win64.zip"
    refused "$variable: a download SHA256SUMS does not list is refused" "holds vessmar-0.9.0.0-win64.zip, which its SHA256SUMS does not list" run "$earlier"
    rm "$earlier/vessmar-0.9.0.0-win64.zip"
    echo "mine" >"$earlier/notes.asc"
    refused "$variable: a signature the release does not make is refused" "holds notes.asc" run "$earlier"
    rm "$earlier/notes.asc"
    ln -s "$work/password" "$earlier/BUILDINFO.asc.link"
    refused "$variable: a symbolic link is refused" "not a plain file" run "$earlier"
    rm "$earlier/BUILDINFO.asc.link"
    echo "hidden" >"$earlier/.hidden"
    refused "$variable: a hidden file is refused" "holds .hidden" run "$earlier"
    rm "$earlier/.hidden" "$earlier/SHA256SUMS"
    refused "$variable: a folder without SHA256SUMS is refused" "holds no earlier release" run "$earlier"
    mkdir "$work/empty-$variable"
    passes "$variable: an empty folder passes" run "$work/empty-$variable"
    passes "$variable: a missing folder passes" run "$work/missing"
    check "$variable: and is not made" test ! -e "$work/missing"

    # Inside the repository, only a folder git ignores.
    refused "$variable: a folder of the repository that git does not ignore is refused" "not a folder git ignores" run "$clone/docs/downloads"
    refused "$variable: a new folder in the repository is refused" "not a folder git ignores" run "$clone/downloads"
    refused "$variable: a folder inside .git is refused" "inside the repository's .git" run "$clone/.git/release"
    passes "$variable: release/ in the repository, which git ignores, passes" run "$clone/release"

    # Never /, $HOME, the repository or a folder holding it (a home that looks like an
    # earlier release, so that only the rule about $HOME refuses it).
    mkdir -p "$work/home" && (cd "$work/home" && : >SHA256SUMS)
    for folder in / "$work/home" "$clone" "$(dirname "$clone")" "$clone/scripts/.."; do
        if [ "$variable" = DIR ]; then
            refused "DIR $folder is refused" "may not be" env HOME="$work/home" "$release" --check "$folder"
        else
            refused "VESSMAR_UNSIGNED_DIR $folder is refused" "may not be" \
                env HOME="$work/home" $signingEnv VESSMAR_UNSIGNED_DIR="$folder" "$release" --check "$work/refused"
        fi
    done
    check "$variable: the home that looked like a release was left as it was" test -f "$work/home/SHA256SUMS"
done
# shellcheck disable=SC2086
refused "VESSMAR_UNSIGNED_DIR inside DIR is refused" "may not be DIR or inside it" \
    env $signingEnv VESSMAR_UNSIGNED_DIR="$work/both/plain" "$release" --check "$work/both"

# Signing.
refused "an unreadable certificate is refused" "cannot read VESSMAR_SIGN_PKCS12" \
    env VESSMAR_SIGN_PKCS12=/nonexistent.p12 VESSMAR_SIGN_NO_TIMESTAMP=1 "$release" --check "$work/refused"
refused "an unreadable password file is refused" "cannot read VESSMAR_SIGN_PASSWORD_FILE" \
    env VESSMAR_SIGN_PKCS12="$work/cert.p12" VESSMAR_SIGN_PASSWORD_FILE=/nonexistent \
    VESSMAR_SIGN_NO_TIMESTAMP=1 "$release" --check "$work/refused"
refused "signing without a timestamp server is refused" "needs VESSMAR_SIGN_TIMESTAMP" \
    env VESSMAR_SIGN_PKCS12="$work/cert.p12" VESSMAR_SIGN_PASSWORD_FILE="$work/password" \
    "$release" --check "$work/refused"
refused "a wrong password in a file is refused before the build" "the password does not open VESSMAR_SIGN_PKCS12" \
    env VESSMAR_SIGN_PKCS12="$work/cert.p12" VESSMAR_SIGN_PASSWORD_FILE="$work/wrong" \
    VESSMAR_SIGN_NO_TIMESTAMP=1 "$release" --check "$work/refused"
refused "a wrong password given itself is refused" "the password does not open VESSMAR_SIGN_PKCS12" \
    env VESSMAR_SIGN_PKCS12="$work/cert.p12" VESSMAR_SIGN_PASSWORD="$password-" \
    VESSMAR_SIGN_NO_TIMESTAMP=1 "$release" --check "$work/refused"
passes "the right password in a file passes" env VESSMAR_SIGN_PKCS12="$work/cert.p12" \
    VESSMAR_SIGN_PASSWORD_FILE="$work/password" VESSMAR_SIGN_NO_TIMESTAMP=1 "$release" --check "$work/refused"
passes "the right password given itself passes" env VESSMAR_SIGN_PKCS12="$work/cert.p12" \
    VESSMAR_SIGN_PASSWORD="$password" VESSMAR_SIGN_NO_TIMESTAMP=1 "$release" --check "$work/refused"

# The release key: one without a passphrase, one with (which gpg-agent does not hold).
export GNUPGHOME="$work/gnupg"
mkdir -m 700 "$GNUPGHOME"
gpg --batch --quiet --passphrase '' --quick-gen-key "vessmar release test <release-test@vessmar.invalid>" \
    ed25519 sign never 2>/dev/null
gpg --batch --quiet --pinentry-mode loopback --passphrase "$password" \
    --quick-gen-key "vessmar locked key <locked@vessmar.invalid>" ed25519 sign never 2>/dev/null
passes "a release key without a passphrase passes" \
    env VESSMAR_RELEASE_KEY=release-test@vessmar.invalid "$release" --check "$work/refused"
refused "a release key that needs a passphrase is refused before the build" "cannot sign in batch mode" \
    env VESSMAR_RELEASE_KEY=locked@vessmar.invalid "$release" --check "$work/refused"
refused "a missing release key is refused" "cannot sign in batch mode" \
    env VESSMAR_RELEASE_KEY=nobody@vessmar.invalid "$release" --check "$work/refused"
check "nothing was made for the refused releases" test ! -e "$work/refused"

# The repository: a changed file, then an untracked one.
echo "# changed" >>"$clone/CMakeLists.txt"
refused "a changed file is refused" "uncommitted changes" "$release" --check "$work/refused"
git -C "$clone" checkout -q -- CMakeLists.txt
touch "$clone/stray.txt"
refused "an untracked file is refused" "uncommitted changes" "$release" --check "$work/refused"
rm "$clone/stray.txt"

# A source archive (no .git): no commit to release; its --help works all the same.
mkdir "$work/archive"
git -C "$clone" archive HEAD | tar -x -C "$work/archive"
refused "a source archive is refused" "not a git repository with a commit" \
    "$work/archive/scripts/release.sh" --check "$work/refused"
check "and its --help prints the usage" sh -c '"$1" --help | grep -q "^usage:"' - "$work/archive/scripts/release.sh"

# BUILDINFO: every installed package; verify-release.sh names one that differs.
fake=$work/fake-release
mkdir "$fake"
echo "a download" >"$fake/vessmar-1.0.0.0-win64.zip"
(cd "$fake" && sha256sum vessmar-1.0.0.0-win64.zip >SHA256SUMS)
python3 packaging/release-metadata.py "$fake" 0000000000000000000000000000000000000000 1 1.0.0.0 no env -- cmake tar
dpkg-query -W -f='${db:Status-Status} ${Package}:${Architecture} (= ${Version})\n' |
    awk '$1 != "not-installed" && $1 != "config-files" { $1 = ""; print }' | sed 's/^ / /' | LC_ALL=C sort >"$work/installed"
check "BUILDINFO names every installed package with its version" sh -c \
    'sed -n "/^Installed-Build-Depends:/,\$p" "$1/BUILDINFO" | tail -n +2 | sed "s/,\$//" | LC_ALL=C sort | diff - "$2"' \
    - "$fake" "$work/installed"
check "and the tools' packages" grep -qx "Build-Tools: cmake, tar" "$fake/BUILDINFO"
# python3-jinja2 renders the page: a package whose files end up in a download without
# being a tool's.
jinja=$(dpkg-query -W -f='${Version}' python3-jinja2)
check "BUILDINFO names python3-jinja2, which renders the page" grep -qx " python3-jinja2:all (= $jinja)," "$fake/BUILDINFO"
sed -i 's/^ python3-jinja2:all (= [^)]*)/ python3-jinja2:all (= 0.0-planted)/' "$fake/BUILDINFO"
refused "verify-release.sh names a package whose version differs" \
    "package differs: python3-jinja2:all, the release's 0.0-planted, here $jinja" \
    "$clone/scripts/verify-release.sh" "$fake"
refused "and refuses a release of another commit" "was built from 0000000000000000000000000000000000000000" \
    "$clone/scripts/verify-release.sh" "$fake"

# The web zip: the site folder, NOTICES.txt and _headers, nothing else.
mkdir -p "$work/site"
for file in index.html main.js sw.js; do echo "$file" >"$work/site/$file"; done
state "$work/site" >"$work/site.before"
sh packaging/web-zip.sh "$top" "$work/site" "$work/web.zip" 1700000000
python3 -c 'import sys, zipfile; print("\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))' \
    "$work/web.zip" | LC_ALL=C sort >"$work/listing"
check "the web zip holds the site's files, NOTICES.txt and _headers" sh -c \
    '(ls -A "$1"; echo NOTICES.txt; echo _headers) | LC_ALL=C sort | diff - "$2"' - "$work/site" "$work/listing"
mkdir "$work/unzipped" && unzip -q "$work/web.zip" -d "$work/unzipped"
check "the zip's _headers is web/hosting/_headers" cmp web/hosting/_headers "$work/unzipped/_headers"
check "the zip's NOTICES.txt holds the notices" cmake -DLIST=packaging/notices.list -DDOWNLOAD=web \
    -DFILE="$work/unzipped/NOTICES.txt" -P packaging/tests/check-notices.cmake
state "$work/site" >"$work/site.after"
check "the site folder is left as it was" cmp "$work/site.before" "$work/site.after"

echo "release checks: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
