#!/bin/sh
# Starts the real program on a private X server (Xvfb), waits for its window, checks its
# caption (the layout table's, from layout.json), then closes it as a window manager would
# (or sends it the signal given) and expects exit code 0.
#   smoke.sh <xprobe> <vessmar> <layout.json> [--signal TERM|HUP|INT]
set -eu
xprobe=$1
program=$2
caption=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["window"]["caption"])' "$3")
shift 3
out=$(xvfb-run -a -s "-screen 0 1280x1024x24" "$xprobe" --settle 300 "$@" -- "$program")
echo "$out"
case "$out" in
*"title=$caption exit=0"*) ;;
*) echo "unexpected window caption or exit code" >&2; exit 1 ;;
esac
