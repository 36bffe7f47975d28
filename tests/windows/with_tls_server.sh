#!/bin/sh
# Runs a command beside a local HTTPS server (openssl s_server) that answers
# /feed with a version-feed reply. It makes two self-signed certificates for
# "localhost": the server's, and one of another authority; the command finds
# the port and both files (as Windows paths on Wine's drive Z:) in
# TIDEWELL_TLS_PORT, TIDEWELL_TLS_CA and TIDEWELL_TLS_OTHER_CA.
# Usage: with_tls_server.sh <command> [arguments...]
set -eu
dir="$(mktemp -d)"
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
for name in server other; do
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 1 -subj /CN=localhost \
    -addext subjectAltName=DNS:localhost -keyout "$dir/$name-key.pem" -out "$dir/$name.pem" 2>/dev/null
done
body='{"latest":"1.3.0","url":"https://tidewell.example/download/","notes_hr":"Ispravci","notes_en":"Fixes"}'
printf 'HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: %d\r\nConnection: close\r\n\r\n%s' \
  "${#body}" "$body" >"$dir/feed"
# -HTTP: every request names a file of the current folder holding the whole reply.
(cd "$dir" && exec openssl s_server -accept 0 -cert server.pem -key server-key.pem -HTTP >"$dir/log" 2>&1) &
server=$!
port=""
for _ in $(seq 1 200); do
  port="$(sed -n 's/^ACCEPT .*:\([0-9][0-9]*\)$/\1/p' "$dir/log" | head -n 1)"
  [ -n "$port" ] && break
  sleep 0.1
done
if [ -z "$port" ]; then
  cat "$dir/log" >&2
  echo "the HTTPS server did not start" >&2
  exit 1
fi
export TIDEWELL_TLS_PORT="$port"
export TIDEWELL_TLS_CA="Z:$dir/server.pem"
export TIDEWELL_TLS_OTHER_CA="Z:$dir/other.pem"
status=0
"$@" || status=$?
exit "$status"
