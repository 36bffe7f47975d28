#!/bin/sh
# The window on a small screen (1366 x 768, openbox drawing its frame): it
# opens with its frame inside the screen, no wider than its usual 1220
# units; moved and resized by the user and closed, it opens there again in
# the next run; a place on a monitor no longer attached is dropped and a
# maximised window opens maximised.
#
# run.sh <tidewell>; starts its own Xvfb; needs openbox, xdotool, xwininfo
# and xprop.
set -u
if [ -z "${WINDOW_PLACE_INNER:-}" ]; then
  export WINDOW_PLACE_INNER=1
  exec xvfb-run -a -s "-screen 0 1366x768x24" sh "$0" "$@"
fi
program=$1
scratch=$(mktemp -d)
openbox >/dev/null 2>&1 &
wm=$!
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  kill "$wm" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
sleep 1
export XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache"
settings="$scratch/config/Tidewell/settings.json"
mkdir -p "$scratch/config/Tidewell"
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

# write_settings [window member]: English by day, one aquarium.
write_settings() {
  printf '{\n  "schema_version": 1,\n  "language": "en-GB",\n  "theme": "day",\n  "tanks": [{"id": "t-1", "name": "Living room", "net_l": 100}]%s\n}\n' \
    "${1:+,
  \"window\": $1}" >"$settings"
}

# start: runs the program and waits for its window; sets $pid and $win.
start() {
  "$program" &
  pid=$!
  win=""
  for _ in $(seq 1 300); do
    win=$(xdotool search --onlyvisible --name '^Tidewell' 2>/dev/null | head -n 1)
    [ -n "$win" ] && break
    sleep 0.05
  done
  sleep 1.5  # the first frame, and the window manager's last move
  [ -n "$win" ] || { fail "the window did not appear"; return 1; }
}

# geometry: "x y width height" of the content area, and the frame's
# "left right top bottom" in $frame.
geometry() {
  info=$(xwininfo -id "$win")
  x=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
  w=$(echo "$info" | sed -n 's/.*Width: *//p')
  h=$(echo "$info" | sed -n 's/.*Height: *//p')
  frame=$(xprop -id "$win" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ,)
  [ -n "$frame" ] || frame="0 0 0 0"
}

# inside: the window with its frame lies on the 1366 x 768 screen.
inside() {
  set -- $frame
  if [ $((x - $1)) -lt 0 ] || [ $((y - $3)) -lt 0 ] || [ $((x + w + $2)) -gt 1366 ] || [ $((y + h + $4)) -gt 768 ]; then
    fail "$2: the window ($w x $h at $x,$y, frame $frame) passes the screen's edge"
  fi
}

# close: Alt+F4 through the window manager, as a person closes it; the
# program must end with status 0.
close() {
  xdotool windowactivate --sync "$win" >/dev/null 2>&1
  xdotool key --clearmodifiers alt+F4
  status=none
  for _ in $(seq 1 100); do
    if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; status=$?; break; fi
    sleep 0.05
  done
  [ "$status" = 0 ] || fail "closing: the program ended with status $status"
  [ "$status" = none ] && kill -KILL "$pid"
  pid=""
}

member() { sed -n "s/.*\"$1\": *\([^,}]*\).*/\1/p" "$settings" | tail -n 1 | tr -d ' \n'; }

# 1. First run: inside the screen, 1220 wide, the height what fits.
write_settings
start || exit 1
geometry
echo "first run: $w x $h at $x,$y, frame $frame"
inside "first run"
[ "$w" = 1220 ] || fail "first run: $w wide instead of 1220"
[ "$h" -lt 760 ] || fail "first run: $h high does not fit 768 with its frame"

# 2. Moved and resized by the user, then closed: the settings keep it.
xdotool windowsize "$win" 900 600
xdotool windowmove "$win" 150 120
sleep 1
geometry
moved="$x $y $w $h"
echo "moved to: $w x $h at $x,$y"
close
got="$(member x) $(member y) $(member width) $(member height)"
[ "$got" = "$moved" ] || fail "closing kept \"$got\" (x y width height) instead of \"$moved\""
[ "$(member maximised)" = false ] || fail "closing kept maximised $(member maximised)"

# 3. The next run opens where it was left.
start || exit 1
geometry
[ "$x $y $w $h" = "$moved" ] || fail "second run: at \"$x $y $w $h\" instead of \"$moved\""
inside "second run"
close

# 4. A place on a monitor no longer attached: dropped, the size kept.
write_settings '{"x": 2900, "y": 100, "width": 760, "height": 560, "maximised": false}'
start || exit 1
geometry
echo "from a detached monitor: $w x $h at $x,$y"
inside "detached monitor"
[ "$w $h" = "760 560" ] || fail "detached monitor: $w x $h instead of 760 x 560"
kill "$pid"; wait "$pid"; pid=""

# 4b. A size below the window's minimum (720 x 540): opened at the minimum.
write_settings '{"x": 40, "y": 60, "width": 700, "height": 500, "maximised": false}'
start || exit 1
geometry
echo "below the minimum: $w x $h at $x,$y"
[ "$w $h" = "720 540" ] || fail "below the minimum: $w x $h instead of 720 x 540"
kill "$pid"; wait "$pid"; pid=""

# 5. Maximised: opens maximised, and closing keeps the size it had before.
write_settings '{"x": 40, "y": 60, "width": 760, "height": 560, "maximised": true}'
start || exit 1
state=$(xprop -id "$win" _NET_WM_STATE)
case "$state" in
  *MAXIMIZED_VERT*MAXIMIZED_HORZ* | *MAXIMIZED_HORZ*MAXIMIZED_VERT*) ;;
  *) fail "maximised: the window is not maximised ($state)" ;;
esac
geometry
inside "maximised"
close
[ "$(member maximised)" = true ] || fail "maximised: closing kept maximised $(member maximised)"
[ "$(member width) $(member height)" = "760 560" ] ||
  fail "maximised: closing kept $(member width) x $(member height) instead of the restored 760 x 560"

[ "$fails" = 0 ] && echo "the window fits the screen and opens where it was left"
exit "$fails"
