#!/bin/sh
# Signs a Windows program in place (Authenticode, SHA-256) with osslsigncode:
# the certificate and key from a PKCS#12 file whose password osslsigncode
# reads from a file, so that the password is on no command line.
# Usage: sign.sh <osslsigncode> <certificate.p12> <password file> <time-stamping URL or ""> <file.exe>
set -eu
tool=$1
pkcs12=$2
passfile=$3
timestamp=$4
file=$5
signed="$file.signed"
rm -f "$signed"
if [ -n "$timestamp" ]; then
  "$tool" sign -pkcs12 "$pkcs12" -readpass "$passfile" -h sha256 -n Tidewell -ts "$timestamp" \
    -in "$file" -out "$signed" >/dev/null
else
  "$tool" sign -pkcs12 "$pkcs12" -readpass "$passfile" -h sha256 -n Tidewell -in "$file" -out "$signed" >/dev/null
fi
mv "$signed" "$file"
