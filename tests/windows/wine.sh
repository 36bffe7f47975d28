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
# A test may switch off more of Wine's libraries for its own run
# (TIDEWELL_WINE_OVERRIDES, e.g. "d3d11=d").
export WINEDLLOVERRIDES="mscoree,mshtml=${TIDEWELL_WINE_OVERRIDES:+;$TIDEWELL_WINE_OVERRIDES}"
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
      # A prefix whose making was cut short (a full disk, a killed server)
      # has its registry but not its system libraries, and every program
      # then fails to load kernel32.dll: such a prefix is made once more.
      for attempt in 1 2; do
        "$wine" wineboot --init >/dev/null 2>&1 || true
        "$wineserver" -w 2>/dev/null || true
        if [ -f "$WINEPREFIX/system.reg" ] && [ -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ]; then
          touch "$WINEPREFIX/.ready"
          break
        fi
        echo "wine.sh: the Wine prefix $WINEPREFIX was left incomplete (attempt $attempt); space left there:" >&2
        df -h "$(dirname "$WINEPREFIX")" >&2 || true
        "$wineserver" -k 2>/dev/null || true
        rm -rf "$WINEPREFIX"
      done
      [ -f "$WINEPREFIX/.ready" ] || { echo "wine.sh: the Wine prefix could not be made" >&2; exit 1; }
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec "$wine" "$@"
