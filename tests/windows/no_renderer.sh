#!/bin/sh
# The Windows program on a display whose OpenGL is older than it draws with
# (Mesa made to offer 2.1 only, which Wine's OpenGL passes on): it must show
# a message box that says why it cannot start, and end with a failure
# status once the box is closed.
# Usage: no_renderer.sh <wine64> <wine prefix> <tidewell.exe>
set -eu
if [ -z "${NO_RENDERER_INNER:-}" ]; then
  export NO_RENDERER_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x800x24" sh "$0" "$@"
fi
wine="$1"
prefix="$2"
exe="$3"
here="$(cd "$(dirname "$0")" && pwd)"
run() { sh "$here/wine.sh" "$wine" "$prefix" "$@"; }
appdata="$(run cmd /c echo %APPDATA% | tr -d '\r')"
config="$(run winepath -u "$appdata" | tr -d '\r')"
mkdir -p "$config/Tidewell"
printf '{"schema_version": 1, "language": "en-GB", "theme": "day"}' >"$config/Tidewell/settings.json"
# Wine's desktop belongs to the prefix's server, started here on this display.
wineserver="$(dirname "$wine")/wineserver"
WINEPREFIX="$prefix" "$wineserver" -k 2>/dev/null || true
trap 'WINEPREFIX="$prefix" "$wineserver" -k 2>/dev/null || true' EXIT

MESA_GL_VERSION_OVERRIDE=2.1 run "$exe" &
pid=$!
box=""
for _ in $(seq 1 120); do
  box="$(xdotool search --name '^Tidewell cannot start$' 2>/dev/null | head -n 1 || true)"
  [ -n "$box" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.5
done
if [ -z "$box" ]; then
  echo "FAIL: no message box titled \"Tidewell cannot start\"" >&2
  kill "$pid" 2>/dev/null || true
  exit 1
fi
# Closed as a person does: Enter on its OK button.
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key --window "$box" Return
code=0
wait "$pid" || code=$?
if [ "$code" -eq 0 ]; then
  echo "FAIL: the program ended with status 0 without a window" >&2
  exit 1
fi
echo "the message box was shown and the program ended with status $code"
