#!/bin/sh
# Packs the web site into the release's web zip: every file of the site folder as
# scripts/build-web.sh writes it, and beside them what a deployer needs and the page
# never loads:
#   NOTICES.txt  what the WebAssembly module is made of (packaging/notices.list), linked
#                from nowhere;
#   _headers     the headers a host must send (web/hosting/_headers), in the format
#                Netlify and Cloudflare Pages read from the site's folder.
# The site folder itself is left as it is (the files are staged in a copy).
#   packaging/web-zip.sh SOURCE SITE ZIP EPOCH
# SOURCE is the source tree, SITE the built site folder, EPOCH the time every file of
# the zip carries (SOURCE_DATE_EPOCH).
set -eu
if [ $# -ne 4 ]; then
    echo "usage: packaging/web-zip.sh SOURCE SITE ZIP EPOCH" >&2
    exit 2
fi
source=$1 site=$2 zip=$3 epoch=$4
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
cp -R "$site/." "$staging/"
cmake -DLIST="$source/packaging/notices.list" -DDOWNLOAD=web -DOUT="$staging/NOTICES.txt" \
    -P "$source/packaging/notices.cmake"
cp "$source/web/hosting/_headers" "$staging/_headers"
python3 "$source/packaging/zip.py" "$zip" "$epoch" "$staging"
