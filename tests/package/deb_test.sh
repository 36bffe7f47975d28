#!/bin/sh
# Makes the Debian package with CPack and checks it as Debian and a user
# would get it: its files; the distribution's own checks (lintian,
# desktop-file-validate, appstreamcli); the dependencies computed from the
# linked libraries; the hardening of the program; the copyright file, the
# changelog, the manual page and the screenshots the AppStream data names;
# and the program unpacked into a scratch root, which links neither libcurl
# nor GIO (it loads them when first needed) and without a display says so
# and ends with a non-zero status.
# Usage: deb_test.sh <build folder> <output folder> <README.md>
set -eu
build="$1"
out="$2"
readme="$3"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# Debian's own Python, which has the python3-debian module.
python=/usr/bin/python3
rm -rf "$out"
mkdir -p "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log" >&2
  fail "cpack could not make the package"
}
deb="$(ls "$out"/tidewell_*.deb)"
echo "package: $deb ($(stat -c %s "$deb") bytes)"

# --- Files ---------------------------------------------------------------
contents="$(dpkg-deb -c "$deb" | awk '{ print $NF }')"
expected="./usr/bin/tidewell ./usr/share/applications/tidewell.desktop
  ./usr/share/icons/hicolor/scalable/apps/tidewell.svg ./usr/share/man/man1/tidewell.1.gz
  ./usr/share/doc/tidewell/copyright ./usr/share/doc/tidewell/changelog.Debian.gz"
for size in 16 24 32 48 64 128 256 512; do
  expected="$expected ./usr/share/icons/hicolor/${size}x$size/apps/tidewell.png"
done
for f in $expected; do
  echo "$contents" | grep -qx "$f" || fail "the package lacks $f"
done
metainfo="$(echo "$contents" | grep '^\./usr/share/metainfo/.*\.metainfo\.xml$' || true)"
[ "$(echo "$metainfo" | grep -c .)" = 1 ] || fail "not one AppStream file in share/metainfo: $metainfo"
# Only the program and its desktop files: nothing of the build or the tests.
extra="$(echo "$contents" | grep -v -e '/$' -e '^./usr/bin/tidewell$' -e '^./usr/share/applications/' \
  -e '^./usr/share/icons/hicolor/' -e '^./usr/share/doc/tidewell/' -e '^./usr/share/metainfo/' \
  -e '^./usr/share/man/man1/tidewell\.1\.gz$' -e '^./usr/share/tidewell/screenshots/[^/]*\.png$' || true)"
[ -z "$extra" ] || fail "unexpected files in the package: $extra"

root="$out/root"
dpkg-deb -x "$deb" "$root"

# --- The distribution's checks -------------------------------------------
# lintian: no error, and no warning but those the README explains (its list
# "lintian's remaining warnings"); information tags are shown, not failed.
lintian --display-info "$deb" >"$out/lintian.txt" 2>&1 || {
  cat "$out/lintian.txt" >&2
  fail "lintian could not check the package"
}
explained="$(sed -n "/^lintian's remaining warnings/,/^\$/s/^- \`\([a-z0-9-]*\)\`.*/\1/p" "$readme")"
if grep '^E:' "$out/lintian.txt"; then fail "lintian found errors"; fi
grep '^W:' "$out/lintian.txt" | while read -r _ _ tag _; do
  echo "$explained" | grep -qx "$tag" || fail "lintian warns of $tag, which the README does not explain"
done
sed -n 's/^\([WIP]: .*\)/  \1/p' "$out/lintian.txt"
echo "lintian: no errors; warnings explained in the README: $(echo $explained)"

desktop="$root/usr/share/applications/tidewell.desktop"
said="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate: $said"
[ -z "$said" ] || fail "desktop-file-validate has remarks: $said"
echo "desktop-file-validate: no remarks"

appstream="$root/${metainfo#./}"
said="$(appstreamcli validate --no-net "$appstream" 2>&1)" || fail "appstreamcli validate: $said"
if echo "$said" | grep -q '^[EW]:'; then fail "appstreamcli validate: $said"; fi
echo "appstreamcli validate: $(echo "$said" | tail -n 1)"

# --- Dependencies ----------------------------------------------------------
package="$(dpkg-deb -f "$deb" Package)"
version="$(dpkg-deb -f "$deb" Version)"
arch="$(dpkg-deb -f "$deb" Architecture)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Package: $package  Version: $version  Architecture: $arch"
echo "Depends: $depends"
[ "$package" = tidewell ] || fail "package name $package"
[ "$arch" = "$(dpkg --print-architecture)" ] || fail "architecture $arch"
for lib in libc6 libstdc++6 libglfw3 libcurl4 libfreetype6 libglib2.0-0; do
  echo "$depends" | grep -q "\\b$lib\\b" || fail "Depends does not name $lib"
done
# A versioned dependency shows that the versions came from the libraries' symbols.
echo "$depends" | grep -q 'libc6 (>= ' || fail "Depends has no library versions"

# --- The program: stripped and hardened -----------------------------------
program="$root/usr/bin/tidewell"
if file "$program" | grep -q 'not stripped'; then fail "the program is not stripped"; fi
dynamic="$(readelf -dW "$program")"
echo "$dynamic" | grep -q '(FLAGS_1).*\bNOW\b' || fail "not bound at start (-z now)"
echo "$dynamic" | grep -q '(FLAGS_1).*\bPIE\b' || fail "not a position-independent executable"
readelf -lW "$program" | grep -q '^ *GNU_RELRO' || fail "no read-only relocations (-z relro)"
symbols="$(readelf --dyn-syms -W "$program")"
echo "$symbols" | grep -q ' __stack_chk_fail' || fail "no stack protector"
# _FORTIFY_SOURCE turns the C library calls whose sizes are known into their checked forms.
echo "$symbols" | grep -Eq ' __[a-z]+_chk(@|$)' || fail "no checked (fortified) C library calls"
echo "hardening: bindnow, PIE, relro, stack protector," \
  "$(echo "$symbols" | grep -Eo ' __[a-z]+_chk' | sort -u | wc -l) fortified calls"

# --- Copyright, changelog, manual page -------------------------------------
# Machine-readable (DEP-5), every paragraph with its licence text, and a
# paragraph for each work compiled into the program.
"$python" - "$root/usr/share/doc/tidewell/copyright" <<'EOF' || fail "the copyright file"
import sys
from debian import copyright

with open(sys.argv[1], encoding="utf-8") as f:
    c = copyright.Copyright(f, strict=True)
texts = {p.license.synopsis for p in c.all_license_paragraphs()}
works = {"the program": "*", "DejaVu fonts": "resources/fonts/*", "Dear ImGui": "imgui.cpp",
         "stb": "stb_image.h", "nlohmann/json": "nlohmann/json.hpp"}
found = {}
for p in c.all_files_paragraphs():
    if not p.copyright or not p.license:
        sys.exit(f"{p.files}: no copyright or no licence")
    if not p.license.text.strip() and p.license.synopsis not in texts:
        sys.exit(f"{p.files}: the licence {p.license.synopsis} has no text")
    for name, pattern in works.items():
        if pattern in p.files:
            found[name] = p.license.synopsis
missing = set(works) - set(found)
if missing:
    sys.exit(f"no paragraph for {sorted(missing)}")
print("copyright: " + ", ".join(f"{w} ({l})" for w, l in found.items()))
EOF

changelog="$(zcat "$root/usr/share/doc/tidewell/changelog.Debian.gz")"
logged="$(echo "$changelog" | dpkg-parsechangelog -l - -S Version)"
[ "$logged" = "$version" ] || fail "the changelog is at $logged, the package at $version"
echo "changelog: $logged"

manual="$(MANWIDTH=80 man -l "$root/usr/share/man/man1/tidewell.1.gz" 2>&1)" || fail "man cannot show the manual page"
# The files the program keeps, where a user will look for them.
for text in 'settings.json' 'diary.db' '~/.config/Tidewell' '~/.cache/Tidewell/fonts' 'XDG_CONFIG_HOME' 'XDG_CACHE_HOME'; do
  echo "$manual" | grep -qF -- "$text" || fail "the manual page does not mention $text"
done
echo "manual page: $(echo "$manual" | wc -l) lines"

# --- Screenshots -----------------------------------------------------------
# Every picture the AppStream data names is in the package at its size, and
# every one in the package is named.
shots="$root/usr/share/tidewell/screenshots"
named="$("$python" - "$appstream" <<'EOF'
import sys
import xml.etree.ElementTree as ET

for image in ET.parse(sys.argv[1]).getroot().iter("image"):
    print(image.text.strip().rsplit("/", 1)[-1], image.get("width"), image.get("height"))
EOF
)" || fail "the AppStream file cannot be read"
[ "$(echo "$named" | grep -c .)" -ge 2 ] || fail "fewer than two screenshots named: $named"
echo "$named" | while read -r name width height; do
  [ -f "$shots/$name" ] || fail "the screenshot $name is not in the package"
  size="$(identify -format '%m %wx%h' "$shots/$name")"
  [ "$size" = "PNG ${width}x$height" ] || fail "$name is $size, the AppStream data says ${width}x$height"
  echo "screenshot: $name ($size)"
done
for f in "$shots"/*.png; do
  echo "$named" | grep -q "^$(basename "$f") " || fail "$(basename "$f") is in the package but not named"
done

# --- The program without a display ----------------------------------------
# libcurl, GIO and what they pull in cost start-up time and memory: they are
# loaded when the update check or the appearance watcher first needs them.
needed="$(echo "$dynamic" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')"
echo "needed: $(echo $needed)"
echo "$needed" | grep -q '^libc\.so' || fail "no linked libraries read from the program"
if echo "$needed" | grep -E '^lib(curl|gio|gobject|glib)'; then fail "the program links libcurl or GLib"; fi
status=0
message="$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$out/config" "$program" 2>&1)" || status=$?
echo "without a display: status $status: $message"
[ "$status" -ne 0 ] || fail "the program ended with status 0 without a display"
echo "$message" | grep -q "needs a graphical display" || fail "no message about the missing display"
