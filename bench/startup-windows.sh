#!/bin/sh
# Windows start-up: milliseconds from process creation to the first shown window under
# Wine, for vessmar.exe and for a bare Win32 window of the same size and caption (the
# floor), interleaved in the build's private Wine prefix; medians (min-max) and the ratio
# paired per round; then the size of each Windows program.
#   bench/startup-windows.sh [64-bit Windows build folder] [rounds] [32-bit build folder]
set -eu
cd "$(dirname "$0")/.."
build=${1:-build-x86_64-w64-mingw32}
rounds=${2:-21}
build32=${3:-build-i686-w64-mingw32}
wine="$(pwd)/cmake/toolchains/wine-run.sh"
probe="$build/packaging/windows/tests/winprobe.exe"
program="$build/win32/vessmar.exe"
floor="$build/bench/win32/bare_window.exe"
export WINEPREFIX="$(cd "$build" && pwd)/wineprefix"
results=$(mktemp)
trap '"$wine" --stop; rm -f "$results"' EXIT

"$wine" --start
# One warm-up of each loads the DLLs and fonts into the file cache.
"$wine" "$probe" "$program" >/dev/null
"$wine" "$probe" "$floor" >/dev/null
i=0
while [ "$i" -lt "$rounds" ]; do
    echo "vessmar $("$wine" "$probe" "$program")"
    echo "floor $("$wine" "$probe" "$floor")"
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
    for (i = 1; i <= rounds; i++) { v[i] = ms["vessmar", i]; f[i] = ms["floor", i]; r[i] = v[i] / f[i] }
    printf "rounds: %d; process creation to first shown window, ms, median (min-max)\n", rounds
    printf "vessmar.exe        %s\n", median(v, rounds)
    printf "bare Win32 window  %s\n", median(f, rounds)
    printf "paired ratio       %s\n", median(r, rounds)
}' "$results"

for exe in "$program" "$build32/win32/vessmar.exe"; do
    [ -f "$exe" ] && printf '%-48s %d bytes\n' "$exe" "$(stat -c %s "$exe")"
done
exit 0
