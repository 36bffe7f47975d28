#!/bin/sh
# CPU time of an idle toolkit window over 10 s (target: below 1 % of one
# core). Usage: bench/idle_cpu.sh [build directory]; runs itself under Xvfb
# when there is no display.
set -eu
build=${1:-build}
prog="$build/tests/toolkit_real_window"
[ -x "$prog" ] || { echo "build the toolkit_real_window target first ($prog)" >&2; exit 1; }
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" sh "$0" "$build"
fi

"$prog" --idle 16 &
pid=$!
sleep 4                        # start-up and first frames are not idle time
ticks=$(getconf CLK_TCK)
before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
sleep 10
after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
wait "$pid"
awk -v a="$after" -v b="$before" -v t="$ticks" 'BEGIN {
  s = (a - b) / t
  printf "idle window: %.2f s of CPU in 10 s = %.2f %% of one core\n", s, s * 10
  exit (s * 10 < 1 ? 0 : 1)
}'
