#!/bin/sh
# Compares two screenshots of the same page pixel by pixel and fails when
# more than a small share of the pixels differ (fonts, DPI and colours of
# the Windows program must match the Linux one).
# Usage: same_picture.sh <a.png> <b.png> <difference.png> [max share in percent, default 0.5]
set -eu
a="$1"
b="$2"
diff="$3"
limit="${4:-0.5}"
size_a="$(identify -format '%wx%h' "$a")"
size_b="$(identify -format '%wx%h' "$b")"
if [ "$size_a" != "$size_b" ]; then
  echo "the pictures differ in size: $size_a and $size_b" >&2
  exit 1
fi
# compare prints the count of differing pixels on stderr and exits 1 when any differ.
count="$(compare -metric AE "$a" "$b" "$diff" 2>&1 >/dev/null || true)"
total="$(identify -format '%[fx:w*h]' "$a")"
echo "$count of $total pixels differ ($size_a); difference: $diff"
awk -v c="$count" -v t="$total" -v l="$limit" 'BEGIN { exit !(c + 0 == c && c / t * 100 <= l) }' || {
  echo "more than $limit % of the pixels differ" >&2
  exit 1
}
