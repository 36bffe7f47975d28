#!/usr/bin/env bash
# The cost of typing and of a blinking caret in the program's real window:
# keystrokes typed through the window system (xdotool) into a mass entry of
# the nutrient page with fifteen salt rows, then the window left alone with
# the entry focused, then keystrokes on the About page for comparison.
# Reports frames presented per keystroke (target <= 2), CPU per keystroke of
# the whole process, and the caret's frames in 20 s and their cost on the
# event thread (targets: at most 2 a second, each <= 2 ms).
# Usage: bench/typing.sh [build directory] [keystrokes]   (defaults: build, 20)
# Runs itself under Xvfb when there is no display.
set -euo pipefail
build=${1:-build}
keys=${2:-20}
prog="$build/bench/typing_window_bench"
[ -x "$prog" ] || { echo "build the typing_window_bench target first ($prog)" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "xdotool is needed" >&2; exit 1; }
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$build" "$keys"
fi

cfg=$(mktemp -d)
trap 'rm -rf "$cfg"' EXIT
coproc PROG { exec env XDG_CONFIG_HOME="$cfg" XDG_CACHE_HOME="$cfg/cache" "$prog"; }
out=${PROG[0]} in=${PROG[1]}
read -r ready <&"$out"
[ "$ready" = ready ] || { echo "the program did not start: $ready" >&2; exit 1; }
win=$(xdotool search --sync --onlyvisible --pid "$PROG_PID" | head -n 1)
xdotool windowfocus --sync "$win"
sleep 1.5   # the first frames and the focus settle

# Prints "drawn presented processCPU eventThreadCPU".
mark() { echo mark >&"$in"; read -r line <&"$out"; echo "$line"; }
# A digit and a Backspace in turn: every keystroke changes the results.
strokes() {
  local k=()
  for ((i = 0; i < keys; i++)); do
    if ((i % 2)); then k+=(BackSpace); else k+=(7); fi
  done
  xdotool key --delay 150 "${k[@]}"
  sleep 0.4   # shorter than the caret's first blink after typing
}

a=$(mark); strokes; b=$(mark)
sleep 1
c=$(mark); sleep 20; d=$(mark)
echo about >&"$in"; read -r _ <&"$out"
sleep 1
e=$(mark); strokes; f=$(mark)
exec {in}>&-
wait "$PROG_PID" || true

awk -v a="$a" -v b="$b" -v c="$c" -v d="$d" -v e="$e" -v f="$f" -v n="$keys" 'BEGIN {
  split(a, A); split(b, B); split(c, C); split(d, D); split(e, E); split(f, F)
  perKey = (B[2] - A[2]) / n
  cpuKey = (B[3] - A[3]) / n
  aboutKey = (F[3] - E[3]) / n
  caret = D[2] - C[2]
  caretDrawn = D[1] - C[1]
  caretMs = caretDrawn > 0 ? (D[4] - C[4]) / caretDrawn : 0
  printf "keystrokes on the nutrient page (15 salt rows): %d\n", n
  printf "  frames presented per keystroke: %.2f (drawn %.2f; target <= 2)\n", perKey, (B[1] - A[1]) / n
  printf "  CPU per keystroke, all threads: %.1f ms (About page: %.1f ms, ratio %.2f)\n", cpuKey, aboutKey, (aboutKey > 0 ? cpuKey / aboutKey : 0)
  printf "focused entry left alone for 20 s: %d caret frames presented (%d drawn), %.2f ms each on the event thread\n", caret, caretDrawn, caretMs
  printf "  (targets: at most 40 frames, each <= 2 ms)\n"
  exit (perKey <= 2 && caret <= 40 && caretMs <= 2 ? 0 : 1)
}'
