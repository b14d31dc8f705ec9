#!/bin/sh
# Start-up budget: time from exec to the first map of the main window, and resident memory
# once it has settled, for vessmar and for a bare Qt Widgets window of the same size (the
# toolkit's floor), interleaved on one Xvfb server; also for the bare window with one line
# of text, to show what the first use of the font system costs. Prints medians, min-max
# and the paired ratios against the floor (per round).
#   bench/startup.sh [build folder] [rounds]   (default: build/, built first)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
rounds=${2:-15}
if [ -z "${1:-}" ]; then
    # Without a folder: the preset "test" (CMakePresets.json), built as far as needed.
    cmake --preset test >/dev/null
    cmake --build --preset test --target vessmar bare_window xprobe
fi
xprobe="$build/qt/tests/xprobe/xprobe"
results=$(mktemp)
trap 'rm -f "$results"' EXIT

xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    xprobe=$1 program=$2 floor=$3 rounds=$4
    # One warm-up of each fills the font caches.
    "$xprobe" --settle 100 -- "$program" >/dev/null 2>&1
    "$xprobe" --settle 100 -- "$floor" --text >/dev/null 2>&1
    i=0
    while [ "$i" -lt "$rounds" ]; do
        echo "vessmar $("$xprobe" --settle 500 -- "$program" 2>/dev/null)"
        echo "floor $("$xprobe" --settle 500 -- "$floor" 2>/dev/null)"
        echo "text $("$xprobe" --settle 500 -- "$floor" --text 2>/dev/null)"
        i=$((i + 1))
    done' sh "$xprobe" "$build/qt/vessmar" "$build/bench/bare_window" "$rounds" >"$results"

awk '
function sort(list, n, sorted,    i, j, t) {
    for (i = 1; i <= n; i++) sorted[i] = list[i]
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++)
        if (sorted[j] < sorted[i]) { t = sorted[i]; sorted[i] = sorted[j]; sorted[j] = t }
}
function summary(list, n, format,    s) {
    sort(list, n, s)
    return sprintf(format " (" format "-" format ")", n % 2 ? s[(n + 1) / 2] : (s[n / 2] + s[n / 2 + 1]) / 2, s[1], s[n])
}
{
    split($2, a, "="); split($3, b, "=")
    n[$1]++; map[$1, n[$1]] = a[2]; rss[$1, n[$1]] = b[2]
}
END {
    rounds = n["floor"]
    printf "rounds: %d, medians (min-max)\n", rounds
    for (p = 1; p <= 3; p++) {
        name = p == 1 ? "vessmar" : p == 2 ? "floor" : "text"
        for (i = 1; i <= rounds; i++) {
            m[i] = map[name, i]; r[i] = rss[name, i]
            rm[i] = map[name, i] / map["floor", i]; rr[i] = rss[name, i] / rss["floor", i]
        }
        label = name == "text" ? "floor + one label" : name
        printf "%-18s exec to first map %s ms, ratio %s   resident %s KiB, ratio %s\n", label,
            summary(m, rounds, "%.1f"), summary(rm, rounds, "%.3f"), summary(r, rounds, "%d"), summary(rr, rounds, "%.3f")
    }
}' "$results"
