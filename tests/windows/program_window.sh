# Sourced by the tests that run the program's real window on a private X
# display (window_shot.sh, portable_test.sh): waiting for the window and
# closing it as a user does. Needs xdotool.

# wait_for_window <pid>: sets $window to the program's visible window, named
# Tidewell; fails when the program ends first or after 90 s.
wait_for_window() {
  window=""
  for _ in $(seq 1 90); do
    window="$(xdotool search --onlyvisible --name '^Tidewell' 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ] && return 0
    if ! kill -0 "$1" 2>/dev/null; then
      echo "the program ended before its window opened" >&2
      return 1
    fi
    sleep 1
  done
  echo "no window named Tidewell appeared within 90 s" >&2
  kill "$1" 2>/dev/null || true
  return 1
}

# close_with_alt_f4 <pid>: Alt+F4 to the focused window (under Wine, Windows
# handles it itself); the program must end by itself with status 0.
close_with_alt_f4() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key --clearmodifiers alt+F4
  for _ in $(seq 1 20); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.5
  done
  if kill -0 "$1" 2>/dev/null; then
    echo "the program did not end after Alt+F4" >&2
    kill "$1" 2>/dev/null || true
    return 1
  fi
  wait "$1" || {
    echo "the program ended with status $?" >&2
    return 1
  }
}
