#!/bin/sh
# The Windows program where no way of drawing works: Direct3D 11 switched
# off (Wine's d3d11.dll) and a display whose OpenGL is older than it draws
# with (Mesa made to offer 2.1 only, which Wine's OpenGL passes on). It must
# show a message box that says why it cannot start, naming each way it tried,
# and end with a failure status once the box is closed.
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

# Wine's trace of the message box carries its text.
TIDEWELL_WINE_OVERRIDES="d3d11=d" MESA_GL_VERSION_OVERRIDE=2.1 WINEDEBUG=trace+msgbox run "$exe" 2>"$prefix.no_renderer.log" &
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
text="$(grep -a -m 1 'MessageBox\|msgbox' "$prefix.no_renderer.log" || true)"
echo "message box: $text"
for way in "could not open its window" "Direct3D 11 (hardware)" "Direct3D 11 (WARP)" "OpenGL 3.3"; do
  echo "$text" | grep -qF "$way" || {
    echo "FAIL: the message does not name \"$way\"" >&2
    exit 1
  }
done
echo "the message box was shown and the program ended with status $code"
