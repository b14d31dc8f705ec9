#!/bin/sh
# Runs a 64-bit Windows program under Wine in the private prefix $WINEPREFIX, creating
# the prefix on first use. The prefix asks to install nothing (no Mono, no Gecko) and
# Wine's own diagnostics are silenced.
#   wine-run.sh PROGRAM [ARGUMENT...]   runs a program
#   wine-run.sh --start                 creates the prefix and keeps its server running
#   wine-run.sh --stop                  ends every process of the prefix (wineserver -k)
set -eu
: "${WINEPREFIX:?set WINEPREFIX to the private Wine prefix}"
export WINEPREFIX
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Debian's wine64 alone, without the wrapper that looks for a 32-bit Wine.
export WINELOADER=/usr/lib/wine/wine64

if [ "${1:-}" = --stop ]; then
    [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null || true
    exit 0
fi

if [ "${1:-}" = --start ]; then
    # A persistent server spares every test program the server's start and stop; it
    # may be running already.
    mkdir -p "$WINEPREFIX"
    wineserver -p 2>/dev/null || true
fi

if [ ! -f "$WINEPREFIX/.ready" ]; then
    mkdir -p "$WINEPREFIX"
    # One creation even when several programs start at once.
    flock "$WINEPREFIX/.creating" sh -c '[ -f "$WINEPREFIX/.ready" ] ||
        { "$WINELOADER" wineboot -i >/dev/null 2>&1 && touch "$WINEPREFIX/.ready"; }'
fi
[ "${1:-}" = --start ] && exit 0
exec "$WINELOADER" "$@"
