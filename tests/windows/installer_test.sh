#!/bin/sh
# The installer under Wine, per user and for all users: silent install, the
# program, its Start-menu entry and its entry in the list of programs are in
# place; then the uninstaller removes all of them and the user's font cache,
# and keeps the user's settings file untouched. While the program runs (its
# mark held by hold_running.exe) neither the installer nor the uninstaller
# does anything; asked to, the uninstaller also removes the user's settings
# and diary.
# Usage: installer_test.sh <wine64> <wine prefix> <setup.exe> <tidewell.exe as installed (stripped)> <hold_running.exe>
set -eu
wine="$1"
prefix="$2"
setup="$3"
program="$4"
holder="$5"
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

# While the program runs: the mark taken by hold_running.exe (the program's
# own platform::MarkRunning), released when the test says so.
scratch="$(mktemp -d)"
holding=""
release() {
  if [ -n "$holding" ]; then
    : >"$scratch/release"
    wait "$holding" || true
    holding=""
  fi
}
trap 'release; rm -rf "$scratch"' EXIT
hold() {
  rm -f "$scratch/held" "$scratch/release"
  run "$holder" "$(run winepath -w "$scratch/held" | tr -d '\r')" "$(run winepath -w "$scratch/release" | tr -d '\r')" &
  holding=$!
  for _ in $(seq 1 200); do
    [ -e "$scratch/held" ] && return 0
    sleep 0.1
  done
  fail "hold_running.exe did not start"
}
instdir="$(folder LOCALAPPDATA)/Programs/Tidewell"
wininstdir="$(run winepath -w "$instdir" | tr -d '\r')"

echo "== installing while the program runs"
hold
if run "$setup" /S /CurrentUser; then fail "the installer went on while the program ran"; fi
[ ! -e "$instdir/tidewell.exe" ] || fail "the installer put the program in place while the program ran"
release
run "$setup" /S /CurrentUser || fail "the installer failed once the program had ended"
cmp -s "$instdir/tidewell.exe" "$program" || fail "the program was not installed once the program had ended"
echo "refused while the program ran, installed after"

echo "== uninstalling while the program runs"
hold
# _?= runs the uninstaller in place and waits for it: its status is its own.
if run "$instdir/uninstall.exe" /S /CurrentUser "_?=$wininstdir"; then
  fail "the uninstaller went on while the program ran"
fi
[ -f "$instdir/tidewell.exe" ] || fail "the uninstaller removed the program while it ran"
release
echo "refused while the program ran"

echo "== uninstalling with the user's settings and diary"
printf 'SQLite format 3' >"$appdata/Tidewell/diary.db"
[ -f "$settings" ] || fail "no settings file to remove"
run "$instdir/uninstall.exe" /S /CurrentUser /RemoveUserData || fail "the uninstaller failed"
gone "$instdir/tidewell.exe" || fail "the program is still there"
gone "$appdata/Tidewell" || fail "the settings and diary are still there after /RemoveUserData"
echo "settings and diary removed when asked"
