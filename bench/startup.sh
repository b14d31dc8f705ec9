#!/bin/sh
# Start-up budget: time from exec to the first map of the main window, and resident memory
# once it has settled, for vessmar and for a bare Qt Widgets window of the same size (the
# toolkit's floor), interleaved on one Xvfb server. Prints medians, min-max and the
# paired ratios (vessmar / floor, per round).
#   bench/startup.sh [build folder] [rounds]
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
rounds=${2:-15}
xprobe="$build/tests/xprobe/xprobe"
results=$(mktemp)
trap 'rm -f "$results"' EXIT

xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    xprobe=$1 program=$2 floor=$3 rounds=$4
    # One warm-up of each fills the font and shader caches.
    "$xprobe" --settle 100 -- "$program" >/dev/null 2>&1
    "$xprobe" --settle 100 -- "$floor" >/dev/null 2>&1
    i=0
    while [ "$i" -lt "$rounds" ]; do
        echo "vessmar $("$xprobe" --settle 500 -- "$program" 2>/dev/null)"
        echo "floor $("$xprobe" --settle 500 -- "$floor" 2>/dev/null)"
        i=$((i + 1))
    done' sh "$xprobe" "$build/app/vessmar" "$build/bench/bare_window" "$rounds" >"$results"

awk '
function median(list, n,    sorted, i, j, t) {
    for (i = 1; i <= n; i++) sorted[i] = list[i]
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++)
        if (sorted[j] < sorted[i]) { t = sorted[i]; sorted[i] = sorted[j]; sorted[j] = t }
    return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
}
function minimum(list, n,    i, m) { m = list[1]; for (i = 2; i <= n; i++) if (list[i] < m) m = list[i]; return m }
function maximum(list, n,    i, m) { m = list[1]; for (i = 2; i <= n; i++) if (list[i] > m) m = list[i]; return m }
{
    split($2, a, "="); split($3, b, "=")
    if ($1 == "vessmar") { nv++; vmap[nv] = a[2]; vrss[nv] = b[2] }
    else { nf++; fmap[nf] = a[2]; frss[nf] = b[2] }
}
END {
    for (i = 1; i <= nv; i++) { rmap[i] = vmap[i] / fmap[i]; rrss[i] = vrss[i] / frss[i] }
    printf "rounds: %d\n", nv
    printf "exec to first map (ms)   vessmar median %.1f (%.1f-%.1f)   floor median %.1f (%.1f-%.1f)   paired ratio median %.3f (%.3f-%.3f)\n",
        median(vmap, nv), minimum(vmap, nv), maximum(vmap, nv), median(fmap, nf), minimum(fmap, nf), maximum(fmap, nf),
        median(rmap, nv), minimum(rmap, nv), maximum(rmap, nv)
    printf "resident memory (KiB)    vessmar median %d (%d-%d)   floor median %d (%d-%d)   paired ratio median %.3f (%.3f-%.3f)\n",
        median(vrss, nv), minimum(vrss, nv), maximum(vrss, nv), median(frss, nf), minimum(frss, nf), maximum(frss, nf),
        median(rrss, nv), minimum(rrss, nv), maximum(rrss, nv)
}' "$results"
