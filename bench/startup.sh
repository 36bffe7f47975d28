#!/usr/bin/env bash
# Start-up time of the program, from process start to its first frame shown,
# side by side with the floor: a minimal GLFW + Dear ImGui window in the same
# run on the same machine (target: at most 1.5 times the floor). The runs
# alternate so that both see the same machine load. Runs itself under Xvfb
# when there is no display.
# Usage: bench/startup.sh [build directory] [runs]   (defaults: build, 15)
set -euo pipefail
build=${1:-build}
runs=${2:-15}
app="$build/bench/startup_app_bench"
floor="$build/bench/startup_floor_bench"
for p in "$app" "$floor"; do
  [ -x "$p" ] || { echo "build the startup_app_bench and startup_floor_bench targets first ($p)" >&2; exit 1; }
done
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$build" "$runs"
fi

# A private configuration folder: the program reads (and never needs to write)
# settings of its own, and does not look at the user's. The fonts it keeps
# rasterised go to a cache folder inside it, filled by the first run.
cfg=$(mktemp -d)
trap 'rm -rf "$cfg"' EXIT

# Milliseconds from just before the program is started to its first frame.
elapsed() {
  local start=${EPOCHREALTIME/./} shown
  shown=$(XDG_CONFIG_HOME="$cfg" XDG_CACHE_HOME="$cfg/cache" "$1")
  echo $(( (shown / 1000 - start) ))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

elapsed "$app" >/dev/null   # warm the file cache for both
elapsed "$floor" >/dev/null
a=() f=()
for ((i = 0; i < runs; i++)); do
  a+=("$(elapsed "$app")")
  f+=("$(elapsed "$floor")")
done
am=$(printf '%s\n' "${a[@]}" | median)
fm=$(printf '%s\n' "${f[@]}" | median)
awk -v a="$am" -v f="$fm" -v n="$runs" 'BEGIN {
  printf "first frame, median of %d runs: program %.1f ms, minimal GLFW + ImGui window %.1f ms, ratio %.2f (target <= 1.5)\n",
         n, a / 1000, f / 1000, a / f
  exit (a <= 1.5 * f ? 0 : 1)
}'
