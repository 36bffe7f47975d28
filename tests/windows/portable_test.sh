#!/bin/sh
# The portable zip under Wine on a private X display: it holds exactly the
# shipped tidewell.exe and an empty file "portable"; unpacked into a folder
# (a space and a letter beyond ASCII in its name) and run, then closed with
# Alt+F4, the program keeps its settings (the window's place is written on
# closing) and font cache in data\ beside tidewell.exe and makes nothing in
# %APPDATA% or %LOCALAPPDATA%. (The diary, made at the first record, lies
# beside the settings file wherever that is.)
# Usage: portable_test.sh <wine64> <wine prefix> <tidewell-*-portable.zip> <shipped tidewell.exe>
set -eu
if [ -z "${PORTABLE_TEST_INNER:-}" ]; then
  export PORTABLE_TEST_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x800x24" sh "$0" "$@"
fi
wine="$1"
prefix="$2"
zip="$3"
shipped="$4"
here="$(cd "$(dirname "$0")" && pwd)"
# File names beyond ASCII reach Wine in UTF-8.
export LC_ALL=C.UTF-8
run() { sh "$here/wine.sh" "$wine" "$prefix" "$@"; }
folder() { run winepath -u "$(run cmd /c echo "%$1%" | tr -d '\r')" | tr -d '\r'; }
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
scratch="$(mktemp -d)"
wineserver="$(dirname "$wine")/wineserver"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  WINEPREFIX="$prefix" "$wineserver" -k 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# The zip: two entries, the marker empty, the program the shipped one.
python3 - "$zip" "$shipped" <<'PY' || fail "the zip does not hold what it should"
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
names = sorted(i.filename for i in z.infolist())
assert names == ["portable", "tidewell.exe"], names
assert z.getinfo("portable").file_size == 0
assert z.read("tidewell.exe") == open(sys.argv[2], "rb").read(), "tidewell.exe is not the shipped program"
PY
unpacked="$scratch/Tidewell prijenosni č"
mkdir -p "$unpacked"
python3 -m zipfile -e "$zip" "$unpacked"

appdata="$(folder APPDATA)/Tidewell"
localappdata="$(folder LOCALAPPDATA)/Tidewell"
rm -rf "$appdata" "$localappdata"

# Wine's desktop on this display (window_shot.sh tells why).
WINEPREFIX="$prefix" "$wineserver" -k 2>/dev/null || true
WINEDEBUG=-all WINEPREFIX="$prefix" WINEDLLOVERRIDES="mscoree,mshtml=" "$wine" "$unpacked/tidewell.exe" &
pid=$!
. "$here/program_window.sh"
wait_for_window "$pid" || fail "no window"
sleep 3
close_with_alt_f4 "$pid" || fail "the program did not end through its window"
pid=""

data="$unpacked/data"
[ -f "$data/settings.json" ] || fail "no settings.json in data beside the program: $(ls -R "$unpacked")"
grep -q '"window"' "$data/settings.json" || fail "the settings in data have no window place: $(cat "$data/settings.json")"
[ -n "$(ls -A "$data/fonts" 2>/dev/null)" ] || fail "no font cache in data\\fonts"
[ ! -e "$appdata" ] || fail "the portable program wrote into %APPDATA%: $(ls -R "$appdata")"
[ ! -e "$localappdata" ] || fail "the portable program wrote into %LOCALAPPDATA%: $(ls -R "$localappdata")"
echo "portable: settings and fonts in data beside tidewell.exe; nothing in the profile"
