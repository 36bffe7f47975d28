#!/bin/sh
# Runs a program that needs an X display: directly when there is one,
# otherwise under a private Xvfb server.
if [ -n "$DISPLAY" ]; then
  exec "$@"
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "no DISPLAY and no xvfb-run" >&2
  exit 1
fi
exec xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
