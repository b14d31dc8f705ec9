#!/bin/sh
# Installs the 64-bit installer silently under Wine, checks the files (the notices those
# notices.list gives the installer), the Start-menu
# entry and the Apps & features entry, starts the installed program and closes it, then
# uninstalls silently and checks that everything is gone.
#   installer_test.sh <wine-run.sh> <setup.exe> <winprobe.exe> <version> <application id>
#                     <notices.list> <check-notices.cmake>
# WINEPREFIX names the private prefix, as for every Windows test.
set -eu
wine=$1 setup=$2 probe=$3 version=$4 id=$5 notices=$6 checkNotices=$7
programs="$WINEPREFIX/drive_c/Program Files/vessmar"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/n över k.lnk"
key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$id"
fail() { echo "FAILED: $*" >&2; exit 1; }

"$wine" "$setup" /S
[ -f "$programs/vessmar.exe" ] || fail "vessmar.exe not installed"
[ -f "$programs/uninstall.exe" ] || fail "no uninstaller"
cmake -DLIST="$notices" -DDOWNLOAD=installer -DFILE="$programs/NOTICES.txt" -P "$checkNotices" ||
    fail "the installed notices"
[ -f "$shortcut" ] || fail "no Start-menu entry"
entry=$("$wine" reg query "$key" | tr -d '\r')
versionPattern=$(printf '%s' "$version" | sed 's/\./\\./g')
for expected in "DisplayVersion *REG_SZ *$versionPattern\$" 'Publisher *REG_SZ *Vemtra' \
    'DisplayIcon *REG_SZ *C:\\Program Files\\vessmar\\vessmar\.exe,0' \
    'UninstallString *REG_SZ *"C:\\Program Files\\vessmar\\uninstall\.exe"' \
    'DisplayName *REG_SZ *n .*ver k$'; do
    printf '%s\n' "$entry" | LC_ALL=C grep -q "$expected" || fail "Apps & features entry lacks $expected: $entry"
done

caption=$("$wine" "$probe" --layout-caption | tr -d '\r')
out=$("$wine" "$probe" 'C:\Program Files\vessmar\vessmar.exe' | tr -d '\r')
echo "$out"
case "$out" in
"title=$caption shown="*" exit=0") ;;
*) fail "the installed program did not start and end with the layout's caption" ;;
esac

# The uninstaller copies itself away and returns at once: wait for it to finish.
"$wine" "$programs/uninstall.exe" /S
for _ in $(seq 100); do
    [ -e "$programs" ] || break
    sleep 0.2
done
[ ! -e "$programs" ] || fail "the program folder is still there"
[ ! -e "$shortcut" ] || fail "the Start-menu entry is still there"
if "$wine" reg query "$key" >/dev/null 2>&1; then
    fail "the Apps & features entry is still there"
fi
echo "installer test passed"
