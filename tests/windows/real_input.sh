#!/bin/sh
# The real-window input test with the Windows program under Wine: the same
# XTest driver as on Linux, on a private Xvfb, with the settings put in the
# prefix's application-data folder.
# Usage: real_input.sh <wine64> <wine prefix> <ui_real_input (Linux)> <ui_input_agent.exe> <shots folder>
set -eu
if [ -z "${REAL_INPUT_INNER:-}" ]; then
  export REAL_INPUT_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x800x24" sh "$0" "$@"
fi
wine="$1"
prefix="$2"
driver="$3"
agent="$4"
shots="$5"
here="$(cd "$(dirname "$0")" && pwd)"
run() { sh "$here/wine.sh" "$wine" "$prefix" "$@"; }
appdata="$(run cmd /c echo %APPDATA% | tr -d '\r')"
# Wine's desktop belongs to the prefix's server: one started by tests without
# this display cannot show windows here, and ours must not outlive Xvfb.
wineserver="$(dirname "$wine")/wineserver"
WINEPREFIX="$prefix" "$wineserver" -k 2>/dev/null || true
trap 'WINEPREFIX="$prefix" "$wineserver" -k 2>/dev/null || true' EXIT
WINE_APPDATA="$(run winepath -u "$appdata" | tr -d '\r')"
export WINE_APPDATA
sh "$here/../ui/real_input/run.sh" bare "$driver" --shots "$shots" -- sh "$here/wine.sh" "$wine" "$prefix" "$agent"
