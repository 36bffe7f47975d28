#!/bin/sh
# The program asked to end from outside its window, as a desktop logout
# (SIGHUP), a service manager (SIGTERM) or a terminal's Ctrl+C (SIGINT) does:
# it must end through its own closing path (exit status 0, not killed by the
# signal), leave the settings file byte for byte as it was, and leave the
# diary whole with no journal beside it.
#
# run.sh <tidewell>; needs a display (with_display.sh) and xwininfo.
set -u
program=$1
fails=0
for sig in TERM INT HUP; do
  home=$(mktemp -d)
  mkdir -p "$home/config/Tidewell"
  settings="$home/config/Tidewell/settings.json"
  printf '{\n  "schema_version": 1,\n  "language": "en-GB",\n  "theme": "night",\n  "tanks": [{"id": "t-1", "name": "Living room", "net_l": 100}]\n}\n' >"$settings"
  cp "$settings" "$home/settings.before"
  XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" "$program" &
  pid=$!
  # Up once its window is there (a generous while for a slow machine), and
  # a moment more for the first frame and the update check's thread.
  up=0
  for _ in $(seq 1 300); do
    if xwininfo -root -tree 2>/dev/null | grep -q '"Tidewell'; then up=1; break; fi
    sleep 0.05
  done
  sleep 1
  if [ "$up" != 1 ] || ! kill -0 "$pid" 2>/dev/null; then
    echo "SIG$sig: the program did not start"; fails=$((fails + 1)); rm -rf "$home"; continue
  fi
  kill -s "$sig" "$pid"
  status=none
  for _ in $(seq 1 100); do
    if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; status=$?; break; fi
    sleep 0.05
  done
  if [ "$status" = none ]; then
    echo "SIG$sig: still running 5 s after the signal"; kill -KILL "$pid"; wait "$pid"; fails=$((fails + 1))
  elif [ "$status" != 0 ]; then
    echo "SIG$sig: ended with status $status instead of through its closing path"; fails=$((fails + 1))
  fi
  if ! cmp -s "$settings" "$home/settings.before"; then
    echo "SIG$sig: the settings file changed"; fails=$((fails + 1))
  fi
  for side in diary.db-journal diary.db-wal; do
    if [ -e "$home/config/Tidewell/$side" ]; then echo "SIG$sig: $side left behind"; fails=$((fails + 1)); fi
  done
  [ "$fails" = 0 ] && echo "SIG$sig: ended cleanly"
  rm -rf "$home"
done
exit "$fails"
