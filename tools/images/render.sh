#!/usr/bin/env bash
# Renders the program's images into resources/images/ from the drawings here.
# Run by hand after changing a drawing, and commit the results; the build never
# runs it. Needs rsvg-convert (librsvg2-bin), convert (imagemagick), python3 and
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

for f in icon.png logo.png about.jpg; do
  identify -format "%f %wx%h %b\n" "$out/$f"
done
