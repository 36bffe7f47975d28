#!/usr/bin/env bash
# Renders the program's images into resources/images/, and its Windows icon
# into packaging/windows/, from the drawings here. Run by hand after changing
# a drawing, and commit the results; the build never runs it (the Linux menu
# icons are rendered by the build itself, cmake/install.cmake). Needs rsvg-convert (librsvg2-bin), convert (imagemagick), python3 and
# the DejaVu Sans font (fonts-dejavu-core) for the logo's wordmark.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/../../resources/images"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# icon: 512 x 512; logo: 266 x 97, white on transparency (its red channel is the tint mask)
rsvg-convert -w 512 -h 512 "$here/icon.svg" -o "$out/icon.png"
rsvg-convert -w 266 -h 97 "$here/logo.svg" -o "$out/logo.png"

# About picture: 480 x 443 JPEG
python3 "$here/about_scene.py" "$tmp/about.svg"
rsvg-convert -w 480 -h 443 "$tmp/about.svg" -o "$tmp/about.png"
convert "$tmp/about.png" -strip -sampling-factor 4:2:0 -quality 90 "$out/about.jpg"

# Windows icon: every size Windows asks for (16 to 48 for lists and title
# bars at 100-300 % scale, 64 and 96 for larger views, 256 for the largest),
# each drawn from the vector at its own size, which keeps the small ones
# sharper than shrinking one picture; ImageMagick stores the 256 one as PNG.
ico="$here/../../packaging/windows/tidewell.ico"
ico_sizes=(16 20 24 32 40 48 64 96 256)
ico_parts=()
for s in "${ico_sizes[@]}"; do
  rsvg-convert -w "$s" -h "$s" "$here/icon.svg" -o "$tmp/icon-$s.png"
  ico_parts+=("$tmp/icon-$s.png")
done
convert "${ico_parts[@]}" "$ico"

for f in "$out/icon.png" "$out/logo.png" "$out/about.jpg" "$ico"; do
  identify -format "%f %wx%h %b\n" "$f"
done
