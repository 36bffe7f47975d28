#!/bin/sh
# Runs a Windows program that shows windows, under Wine with a server of its
# own for the prefix: a server that an earlier test started without a
# display cannot show windows, and this one must not outlive the display it
# was started on.
# Usage: own_server.sh <wine64> <prefix folder> <program.exe> [arguments...]
wineserver="$(dirname "$1")/wineserver"
WINEPREFIX="$2" "$wineserver" -k 2>/dev/null || true
sh "$(dirname "$0")/wine.sh" "$@"
status=$?
WINEPREFIX="$2" "$wineserver" -k 2>/dev/null || true
exit $status
