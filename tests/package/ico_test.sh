#!/bin/sh
# The Windows icon (packaging/windows/tidewell.ico): one 32-bit picture for
# every size Windows asks for (16 to 48 for lists and title bars at 100 to
# 300 %, 64 and 96 for larger views, 256 as PNG for the largest), each
# within the file, of its stated size, and showing the program's icon.
# Usage: ico_test.sh <tidewell.ico> <the icon's artwork, a PNG>
set -eu
ico="$1"
artwork="$2"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
expected="16 20 24 32 40 48 64 96 256"

# Little-endian unsigned integer of $2 bytes at offset $1.
number() { od -An -t "u$2" -j "$1" -N "$2" --endian=little "$ico" | tr -d ' '; }
length="$(stat -c %s "$ico")"

[ "$(number 0 2)" = 0 ] && [ "$(number 2 2)" = 1 ] || fail "$ico is no icon file"
count="$(number 4 2)"
sizes=""
i=0
while [ "$i" -lt "$count" ]; do
  entry=$((6 + 16 * i))
  width="$(number "$entry" 1)"
  height="$(number $((entry + 1)) 1)"
  [ "$width" = 0 ] && width=256 # the directory writes 256 as 0
  [ "$height" = 0 ] && height=256
  bits="$(number $((entry + 6)) 2)"
  bytes="$(number $((entry + 8)) 4)"
  offset="$(number $((entry + 12)) 4)"
  [ "$width" = "$height" ] || fail "picture $i is $width x $height, not square"
  [ "$bits" = 32 ] || fail "the $width px picture has $bits bits per pixel, not 32 (colour with alpha)"
  [ $((offset + bytes)) -le "$length" ] || fail "the $width px picture reaches past the end of the file"
  # Its data: a PNG (the 256 px one) or a bitmap header of the same size.
  if [ "$(od -An -c -j $((offset + 1)) -N 3 "$ico" | tr -d ' ')" = PNG ]; then
    format=PNG
  else
    format=BMP
    [ "$(number $((offset + 4)) 4)" = "$width" ] || fail "the $width px bitmap says another width"
  fi
  [ "$width" != 256 ] || [ "$format" = PNG ] || fail "the 256 px picture is not stored as PNG"

  # What it shows: the artwork at the same size, within a few per cent.
  decoded="$(identify -format '%wx%h' "$ico[$i]")"
  [ "$decoded" = "${width}x$width" ] || fail "picture $i decodes as $decoded, not ${width}x$width"
  distance="$(compare -metric RMSE "$ico[$i]" "$artwork[${width}x$width]" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p')"
  awk -v d="$distance" 'BEGIN { exit !(d != "" && d < 0.05) }' ||
    fail "the $width px picture is not the program's icon (RMS difference ${distance:-unknown})"
  echo "$width px: $format, 32 bits, RMS difference from the artwork $distance"
  sizes="$sizes $width"
  i=$((i + 1))
done
sizes="$(echo $sizes | tr ' ' '\n' | sort -n | tr '\n' ' ' | sed 's/ $//')"
[ "$sizes" = "$expected" ] || fail "sizes are [$sizes], expected [$expected]"
echo "$ico: $count pictures, $sizes px"
