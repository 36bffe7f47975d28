#!/bin/sh
# Starts the program with a prepared settings file on a private X display,
# waits for its window, opens the nutrient calculator (the first tab, at the
# bottom left) and saves the window as a PNG. Under Wine it then closes the
# window the way a user does (Alt+F4, which Windows handles itself) and checks
# that the program ends by itself; on Linux, where closing is the window
# manager's work and Xvfb has none, the program is ended.
# Given a planted library and a probe program, the Windows program runs from
# a folder that also holds that library under the name of a system library
# GLFW loads by name, and must not load it, where the probe does.
# Under Wine the program draws with Direct3D 11, its first choice, and must
# say nothing of a fallback; with WINDOW_SHOT_RENDERER=opengl Wine's d3d11.dll
# is switched off for this run only, and the program must say that it draws
# with OpenGL 3.3 instead.
# Usage: window_shot.sh <out.png> wine <wine64> <wine prefix> <tidewell.exe> [<planted.dll> <dll_probe.exe>]
#        window_shot.sh <out.png> linux <tidewell>
# Needs xvfb-run, xdotool, xwd and convert (scripts/install-deps.sh).
set -eu
if [ -z "${WINDOW_SHOT_INNER:-}" ]; then
  export WINDOW_SHOT_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x800x24" sh "$0" "$@"
fi

out="$1"
kind="$2"
shift 2
here="$(cd "$(dirname "$0")" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# English by day with one tank, so both systems show the same page.
settings='{"schema_version": 1, "language": "en-GB", "theme": "day",
 "tanks": [{"id": "t-1", "name": "Living room", "net_l": 100}]}'

case "$kind" in
  wine)
    wine="$1"
    prefix="$2"
    exe="$3"
    run() { sh "$here/wine.sh" "$wine" "$prefix" "$@"; }
    # The roaming application-data folder as Wine names it, as a Unix path.
    appdata="$(run cmd /c echo %APPDATA% | tr -d '\r')"
    config="$(run winepath -u "$appdata" | tr -d '\r')"
    mkdir -p "$config/Tidewell"
    printf '%s' "$settings" >"$config/Tidewell/settings.json"
    # Wine's desktop belongs to the prefix's server: one that tests without a
    # display started cannot show windows, and ours must not outlive Xvfb.
    wineserver="$(dirname "$wine")/wineserver"
    WINEPREFIX="$prefix" "$wineserver" -k 2>/dev/null || true
    trap 'WINEPREFIX="$prefix" "$wineserver" -k 2>/dev/null || true; rm -rf "$scratch"' EXIT
    planted_names="dwmapi.dll"
    if [ $# -ge 5 ]; then
      folder="$scratch/program"
      mkdir -p "$folder"
      cp "$exe" "$folder/tidewell.exe"
      exe="$folder/tidewell.exe"
      for name in $planted_names; do cp "$4" "$folder/$name"; done
      cp "$5" "$folder/dll_probe.exe"
      # The probe shows that Windows would take these copies by name...
      run "$folder/dll_probe.exe" $planted_names
      for name in $planted_names; do
        [ -f "$folder/$name.loaded" ] || { echo "the probe did not load the planted $name: the check proves nothing" >&2; exit 1; }
        rm "$folder/$name.loaded"
      done
    fi
    renderer="${WINDOW_SHOT_RENDERER:-d3d11}"
    overrides="mscoree,mshtml="
    [ "$renderer" = opengl ] && overrides="$overrides;d3d11=d"
    WINEDEBUG=-all WINEPREFIX="$prefix" WINEDLLOVERRIDES="$overrides" "$wine" "$exe" 2>"$scratch/program.err" &
    ;;
  linux)
    mkdir -p "$scratch/config/Tidewell"
    printf '%s' "$settings" >"$scratch/config/Tidewell/settings.json"
    XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" "$1" &
    ;;
  *)
    echo "unknown kind $kind" >&2
    exit 2
    ;;
esac
pid=$!

. "$here/program_window.sh"
wait_for_window "$pid" || exit 1
# Let it draw, then take the first tab.
sleep 3
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window $WIDTH x $HEIGHT"
xdotool mousemove --window "$window" 60 $((HEIGHT - 14)) click 1
# Move away so that no hover colour stays in the picture.
xdotool mousemove --window "$window" $((WIDTH - 2)) $((HEIGHT / 2))
sleep 2
xwd -silent -id "$window" | convert xwd:- "$out"
echo "saved $out"

# ...and the program, its window open, has taken none of them.
if [ "$kind" = wine ] && [ -n "${folder:-}" ]; then
  for name in $planted_names; do
    if [ -f "$folder/$name.loaded" ]; then
      echo "the program loaded the $name that lay beside it" >&2
      kill "$pid" 2>/dev/null || true
      exit 1
    fi
  done
  echo "none of the libraries beside the program was loaded"
fi

if [ "$kind" = linux ]; then
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  exit 0
fi

close_with_alt_f4 "$pid" || exit 1

# The way it drew: a fallback is reported on the error stream.
said="$(cat "$scratch/program.err")"
[ -z "$said" ] || echo "the program said: $said"
case "$renderer" in
  d3d11)
    if echo "$said" | grep -q "drawing with"; then
      echo "the program did not draw with Direct3D 11" >&2
      exit 1
    fi
    echo "drawn with Direct3D 11" ;;
  opengl)
    echo "$said" | grep -q "drawing with OpenGL 3.3" || {
      echo "the program did not say that it draws with OpenGL 3.3 without Direct3D 11" >&2
      exit 1
    }
    echo "drawn with OpenGL 3.3" ;;
esac
