#!/bin/sh
# Windows start-up: milliseconds from process creation to the first shown window under
# Wine, for vessmar.exe, for a bare Win32 window of the same size and caption (the floor)
# and for that window with the program's manifest and one label in its font, interleaved
# in the build's private Wine prefix; medians (min-max) and the ratios paired per round
# against each floor; then the size of each Windows program.
#   bench/startup-windows.sh [64-bit Windows build folder] [rounds] [32-bit build folder]
# (default: build-x86_64-w64-mingw32/ and build-i686-w64-mingw32/, built first)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build-x86_64-w64-mingw32}
rounds=${2:-21}
build32=${3:-build-i686-w64-mingw32}
if [ -z "${1:-}" ]; then
    # Without folders: the presets of both Windows targets (CMakePresets.json), built as
    # far as needed.
    cmake --preset x86_64-w64-mingw32 >/dev/null
    cmake --build --preset x86_64-w64-mingw32 --target vessmar bare_window bare_window_label \
        winprobe
    cmake --preset i686-w64-mingw32 >/dev/null
    cmake --build --preset i686-w64-mingw32 --target vessmar
fi
wine="$(pwd)/cmake/toolchains/wine-run.sh"
probe="$build/packaging/windows/tests/winprobe.exe"
program="$build/win32/vessmar.exe"
floor="$build/bench/win32/bare_window.exe"
label="$build/bench/win32/bare_window_label.exe"
WINEPREFIX="$(cd "$build" && pwd)/wineprefix"
export WINEPREFIX
results=$(mktemp)
trap '"$wine" --stop; rm -f "$results"' EXIT

"$wine" --start
# One warm-up of each loads the DLLs and fonts into the file cache.
"$wine" "$probe" "$program" >/dev/null
"$wine" "$probe" "$floor" >/dev/null
"$wine" "$probe" "$label" >/dev/null
i=0
while [ "$i" -lt "$rounds" ]; do
    echo "vessmar $("$wine" "$probe" "$program")"
    echo "floor $("$wine" "$probe" "$floor")"
    echo "label $("$wine" "$probe" "$label")"
    i=$((i + 1))
done | sed 's/ title=.* shown=/ /; s/ exit=.*//' >"$results"

awk '
function median(list, n,    i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++)
        if (list[j] < list[i]) { t = list[i]; list[i] = list[j]; list[j] = t }
    return sprintf("%.2f (%.2f-%.2f)", n % 2 ? list[(n + 1) / 2] : (list[n / 2] + list[n / 2 + 1]) / 2, list[1], list[n])
}
{ n[$1]++; ms[$1, n[$1]] = $2 }
END {
    rounds = n["floor"]
    for (i = 1; i <= rounds; i++) {
        v[i] = ms["vessmar", i]; f[i] = ms["floor", i]; l[i] = ms["label", i]
        rf[i] = v[i] / f[i]; rl[i] = v[i] / l[i]; lf[i] = l[i] / f[i]
    }
    printf "rounds: %d; process creation to first shown window, ms, median (min-max)\n", rounds
    printf "vessmar.exe                        %s\n", median(v, rounds)
    printf "bare window (floor)                %s\n", median(f, rounds)
    printf "bare window + manifest + one label %s\n", median(l, rounds)
    printf "ratio vessmar / floor              %s\n", median(rf, rounds)
    printf "ratio vessmar / floor with label   %s\n", median(rl, rounds)
    printf "ratio floor with label / floor     %s\n", median(lf, rounds)
}' "$results"

for exe in "$program" "$build32/win32/vessmar.exe"; do
    [ -f "$exe" ] && printf '%-48s %d bytes\n' "$exe" "$(stat -c %s "$exe")"
done
exit 0
