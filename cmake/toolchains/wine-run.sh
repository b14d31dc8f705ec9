#!/bin/sh
# Runs a 64-bit Windows program under Wine in the private prefix $WINEPREFIX, creating
# the prefix on first use. The prefix asks to install nothing (no Mono, no Gecko) and
# Wine's own diagnostics are silenced. Windows are shown on a virtual X display of the
# prefix's own, so that window tests need no real display.
#   wine-run.sh PROGRAM [ARGUMENT...]   runs a program
#   wine-run.sh --start                 creates the prefix, starts its X display and
#                                       keeps its server running
#   wine-run.sh --stop                  ends every process of the prefix (wineserver -k)
#                                       and its X display
set -eu
: "${WINEPREFIX:?set WINEPREFIX to the private Wine prefix}"
export WINEPREFIX
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Debian's wine64 alone, without the wrapper that looks for a 32-bit Wine.
export WINELOADER=/usr/lib/wine/wine64

displayFile="$WINEPREFIX/.display"
xvfbPidFile="$WINEPREFIX/.xvfb.pid"

if [ "${1:-}" = --stop ]; then
    if [ -d "$WINEPREFIX" ]; then
        wineserver -k 2>/dev/null || true
    fi
    if [ -f "$xvfbPidFile" ]; then
        kill "$(cat "$xvfbPidFile")" 2>/dev/null || true
        rm -f "$xvfbPidFile" "$displayFile"
    fi
    exit 0
fi

if [ "${1:-}" = --start ]; then
    mkdir -p "$WINEPREFIX"
    # One Xvfb per prefix, on the first free display; it writes the display's number
    # once it accepts clients. Every daemon started here lets go of the caller's output,
    # or CTest would wait for it to end.
    if [ ! -s "$displayFile" ] || ! kill -0 "$(cat "$xvfbPidFile" 2>/dev/null)" 2>/dev/null; then
        rm -f "$displayFile"
        Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
            3>"$displayFile" </dev/null >/dev/null 2>&1 &
        echo $! >"$xvfbPidFile"
        tries=0
        while [ ! -s "$displayFile" ]; do
            tries=$((tries + 1))
            [ "$tries" -gt 100 ] && { echo "Xvfb did not start" >&2; exit 1; }
            sleep 0.1
        done
    fi
fi

if [ -s "$displayFile" ]; then
    DISPLAY=":$(cat "$displayFile")"
    export DISPLAY
fi

if [ ! -f "$WINEPREFIX/.ready" ]; then
    mkdir -p "$WINEPREFIX"
    # One creation even when several programs start at once, in a server session of its
    # own that is ended before anything else runs: the processes that the creation leaves
    # behind otherwise slow every later program that opens a window by ten seconds or more.
    flock "$WINEPREFIX/.creating" sh -c '[ -f "$WINEPREFIX/.ready" ] ||
        if "$WINELOADER" wineboot -i </dev/null >/dev/null 2>&1; then
            wineserver -k 2>/dev/null
            wineserver -w 2>/dev/null
            touch "$WINEPREFIX/.ready"
        fi'
fi

if [ "${1:-}" = --start ]; then
    # A persistent server spares every test program the server's start and stop; it
    # may be running already.
    wineserver -p </dev/null >/dev/null 2>&1 || true
    # The prefix's own processes (services, the desktop window) start now, with no
    # output of the caller's: started later by a test, they would hold its output open.
    "$WINELOADER" wineboot </dev/null >/dev/null 2>&1 || true
    # No window manager runs on the virtual display: Wine manages its windows itself
    # instead of waiting for one (two seconds at every window that is closed).
    "$WINELOADER" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
        </dev/null >/dev/null 2>&1 || true
    exit 0
fi
exec "$WINELOADER" "$@"
