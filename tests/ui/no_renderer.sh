#!/bin/sh
# The program on a display whose OpenGL is older than it draws with (Mesa
# made to offer 2.1 only): it must say why it cannot start, in the language
# of its settings, and end with a failure status instead of a window.
# Usage: no_renderer.sh <tidewell>
set -eu
if [ -z "${NO_RENDERER_INNER:-}" ]; then
  export NO_RENDERER_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x800x24" sh "$0" "$@"
fi
program="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
status=0
for case in "en-GB|Tidewell could not open its window" "hr-HR|Tidewell nije mogao otvoriti svoj prozor"; do
  lang="${case%%|*}"
  expected="${case#*|}"
  export XDG_CONFIG_HOME="$scratch/$lang/config" XDG_CACHE_HOME="$scratch/$lang/cache" XDG_DATA_HOME="$scratch/$lang/data"
  mkdir -p "$XDG_CONFIG_HOME/Tidewell"
  printf '{"schema_version": 1, "language": "%s", "theme": "day"}' "$lang" >"$XDG_CONFIG_HOME/Tidewell/settings.json"
  code=0
  MESA_GL_VERSION_OVERRIDE=2.1 LC_ALL=C.UTF-8 "$program" >"$scratch/out" 2>"$scratch/err" || code=$?
  if [ "$code" -eq 0 ]; then
    echo "FAIL ($lang): the program ended with status 0 without a window" >&2
    status=1
  fi
  if ! grep -qF "$expected" "$scratch/err"; then
    echo "FAIL ($lang): the message is missing; the program wrote:" >&2
    cat "$scratch/err" >&2
    status=1
  fi
  if ! grep -q "GLX" "$scratch/err"; then
    echo "FAIL ($lang): the message does not say what failed" >&2
    status=1
  fi
done
exit $status
