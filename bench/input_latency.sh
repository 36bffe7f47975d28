#!/bin/sh
# Time from a person's input (XTest) to the settled picture on the screen,
# for the program's window and a bare GLFW + Dear ImGui window, under Xvfb
# with software OpenGL when there is no display. The program gets a settings
# file of its own (English by day, two aquariums) and a font cache of its own.
# Usage: bench/input_latency.sh <build folder> [count, default 100]
set -eu
build="$1"
count="${2:-100}"
if [ -z "${DISPLAY:-}" ] && [ -z "${LATENCY_INNER:-}" ]; then
  export LATENCY_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x800x24" sh "$0" "$@"
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/config/Tidewell"
printf '%s' '{"schema_version": 1, "language": "en-GB", "theme": "day",
 "tanks": [{"id": "t-1", "name": "Living room", "net_l": 100},
           {"id": "t-2", "name": "Shrimp", "net_l": 30}]}' >"$scratch/config/Tidewell/settings.json"
export XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache"
"$build/bench/input_latency" "$build/bench/latency_floor" "$build/tests/ui_input_agent" "$count"
