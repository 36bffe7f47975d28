#!/usr/bin/env bash
# CPU time of the program once started and left alone, over 10 s (target:
# below 1 % of one core). The program runs with a private configuration folder
# whose last update check is now, so it sends no request. Runs itself under
# Xvfb when there is no display.
# Usage: bench/startup_idle.sh [build directory]   (default: build)
set -euo pipefail
build=${1:-build}
prog="$build/tidewell"
[ -x "$prog" ] || { echo "build the tidewell target first ($prog)" >&2; exit 1; }
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$build"
fi

cfg=$(mktemp -d)
trap 'rm -rf "$cfg"' EXIT
mkdir -p "$cfg/Tidewell"
printf '{"schema_version": 1, "last_update_check": "%s"}' "$(date -u +%Y-%m-%dT%H:%M:%SZ)" >"$cfg/Tidewell/settings.json"

XDG_CONFIG_HOME="$cfg" XDG_CACHE_HOME="$cfg/cache" "$prog" &
pid=$!
sleep 4   # start-up and the first frames are not idle time
ticks=$(getconf CLK_TCK)
before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
sleep 10
after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
kill "$pid"
wait "$pid" 2>/dev/null || true
awk -v a="$after" -v b="$before" -v t="$ticks" 'BEGIN {
  s = (a - b) / t
  printf "idle program: %.2f s of CPU in 10 s = %.2f %% of one core (target < 1 %%)\n", s, s * 10
  exit (s * 10 < 1 ? 0 : 1)
}'
