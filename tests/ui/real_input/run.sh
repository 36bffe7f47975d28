#!/bin/sh
# Runs the real-window input test on a private X display (Xvfb), with or
# without a window manager, against the program started with a settings file
# of its own: English by day, two aquariums.
# Usage: run.sh <bare|wm> <ui_real_input> [driver options] -- <program> [arguments...]
#   bare  no window manager: the window never gets decorations or focus
#         from one (the driver gives it the keyboard once)
#   wm    openbox manages the window (decorated, placed, focused on click)
# For the Windows program, the program is the Wine runner with the exe; the
# settings then go to the prefix's application-data folder (WINE_APPDATA).
set -eu
if [ -z "${REAL_INPUT_INNER:-}" ]; then
  export REAL_INPUT_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x800x24" sh "$0" "$@"
fi
mode="$1"
driver="$2"
shift 2
scratch="$(mktemp -d)"
wm=""
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

settings='{"schema_version": 1, "language": "en-GB", "theme": "day",
 "tanks": [{"id": "t-1", "name": "Living room", "net_l": 100},
           {"id": "t-2", "name": "Shrimp", "net_l": 30}]}'
config="${WINE_APPDATA:-$scratch/config}"
mkdir -p "$config/Tidewell"
rm -f "$config/Tidewell/diary.db" "$config/Tidewell/diary.db-wal" "$config/Tidewell/diary.db-shm"
printf '%s' "$settings" >"$config/Tidewell/settings.json"
export XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache"

if [ "$mode" = wm ]; then
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
fi
"$driver" "$@"
