#!/bin/sh
# Runs a Windows program under Wine in a prefix of its own, made on first use.
# Usage: wine.sh <wine64> <prefix folder> <program.exe> [arguments...]
# No Mono or Gecko is wanted (nothing here uses .NET or HTML), and Wine's
# own messages stay out of the test output.
set -e
wine="$1"
export WINEPREFIX="$2"
shift 2
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="
# The tests' own scratch profile: tests that would change a real user's
# settings or registry only run where this is set.
export TIDEWELL_SCRATCH_PROFILE=1
wineserver="$(dirname "$wine")/wineserver"
if [ ! -f "$WINEPREFIX/.ready" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  # Two tests starting at once make the prefix once.
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.ready" ]; then
      "$wine" wineboot --init >/dev/null 2>&1 || true
      "$wineserver" -w 2>/dev/null || true
      [ -f "$WINEPREFIX/system.reg" ] || { echo "wine.sh: the Wine prefix could not be made" >&2; exit 1; }
      touch "$WINEPREFIX/.ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec "$wine" "$@"
