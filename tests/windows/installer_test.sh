#!/bin/sh
# The installer under Wine, per user and for all users: silent install, the
# program, its Start-menu entry and its entry in the list of programs are in
# place; then the uninstaller removes all of them and the user's font cache,
# and keeps the user's settings file untouched.
# Usage: installer_test.sh <wine64> <wine prefix> <setup.exe> <tidewell.exe as installed (stripped)>
set -eu
wine="$1"
prefix="$2"
setup="$3"
program="$4"
here="$(cd "$(dirname "$0")" && pwd)"
run() { sh "$here/wine.sh" "$wine" "$prefix" "$@"; }
unix() { run winepath -u "$1" | tr -d '\r'; }
folder() { unix "$(run cmd /c echo "%$1%" | tr -d '\r')"; }
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# Waits for a path to disappear (the uninstaller runs on from a copy of itself).
gone() {
  for _ in $(seq 1 120); do
    [ -e "$1" ] || return 0
    sleep 0.5
  done
  return 1
}

appdata="$(folder APPDATA)"
settings="$appdata/Tidewell/settings.json"
mkdir -p "$appdata/Tidewell"
printf '%s' '{"schema_version": 1, "theme": "night", "tanks": [{"id": "a", "name": "Kept", "net_l": 54}]}' >"$settings"
cp "$settings" "$settings.expected"

cache="$(folder LOCALAPPDATA)/Tidewell/fonts"

check_mode() {
  mode="$1"        # CurrentUser or AllUsers
  instdir="$2"     # Unix path of the expected installation folder
  startmenu="$3"   # Unix path of the expected Start-menu folder
  hive="$4"        # HKCU or HKLM
  key="$hive\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tidewell"
  echo "== $mode: $instdir"

  run "$setup" /S "/$mode" || fail "$mode: the installer failed"
  [ -f "$instdir/tidewell.exe" ] || fail "$mode: no tidewell.exe in $instdir"
  cmp -s "$instdir/tidewell.exe" "$program" || fail "$mode: the installed program is not the built one"
  [ -f "$instdir/uninstall.exe" ] || fail "$mode: no uninstaller"
  [ -f "$startmenu/Tidewell.lnk" ] || fail "$mode: no Start-menu entry in $startmenu"
  entry="$(run reg query "$key" | tr -d '\r')"
  echo "$entry" | grep -q 'DisplayName.*Tidewell' || fail "$mode: no entry in the list of programs: $entry"
  echo "$entry" | grep -q 'DisplayVersion.*[0-9]' || fail "$mode: the entry has no version"
  echo "$entry" | grep -q "UninstallString.*uninstall.exe\" /$mode" || fail "$mode: no uninstall command: $entry"

  mkdir -p "$cache"
  printf 'glyphs' >"$cache/glyphs-0123456789abcdef.bin"
  run "$instdir/uninstall.exe" /S "/$mode" || fail "$mode: the uninstaller failed"
  gone "$instdir/tidewell.exe" || fail "$mode: the program is still there"
  gone "$instdir/uninstall.exe" || fail "$mode: the uninstaller is still there"
  gone "$instdir" || fail "$mode: the installation folder is still there"
  [ ! -e "$startmenu/Tidewell.lnk" ] || fail "$mode: the Start-menu entry is still there"
  if run reg query "$key" >/dev/null 2>&1; then fail "$mode: the entry in the list of programs is still there"; fi
  gone "$cache" || fail "$mode: the font cache is still there"
  cmp -s "$settings" "$settings.expected" || fail "$mode: the uninstaller touched the user's settings"
  echo "$mode: installed and uninstalled; font cache removed, settings kept"
}

check_mode CurrentUser "$(folder LOCALAPPDATA)/Programs/Tidewell" "$appdata/Microsoft/Windows/Start Menu/Programs" HKCU
check_mode AllUsers "$(folder ProgramW6432)/Tidewell" "$(folder ProgramData)/Microsoft/Windows/Start Menu/Programs" HKLM
rm -f "$settings.expected"
