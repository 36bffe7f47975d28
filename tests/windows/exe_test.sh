#!/bin/sh
# What tidewell.exe carries and needs: a Windows GUI program whose every DLL
# is one of the system's (found in Wine's system32), with the icon, the
# version and the manifest among its resources.
# Usage: exe_test.sh <tidewell.exe> <wine prefix> <version> <build number> <tidewell.ico>
set -eu
exe="$1"
system32="$2/drive_c/windows/system32"
version="$3"
build="$4"
ico="$5"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
headers="$(x86_64-w64-mingw32-objdump -p "$exe")"
echo "$headers" | grep -q 'Subsystem.*(Windows GUI)' || fail "not a GUI program"
dlls="$(echo "$headers" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr -d '\r')"
[ -n "$dlls" ] || fail "no imports read"
for dll in $dlls; do
  lower="$(echo "$dll" | tr 'A-Z' 'a-z')"
  [ -f "$system32/$lower" ] || fail "$dll is not a system DLL: it would have to ship beside the program"
done
echo "imports only system DLLs:" $dlls

resources="$(x86_64-w64-mingw32-windres -i "$exe" -O rc 2>/dev/null)"
major="${version%%.*}"
rest="${version#*.}"
minor="${rest%%.*}"
patch="${rest#*.}"
for expected in '"GLFW_ICON" 14 /\* RT_GROUP_ICON \*/' "FILEVERSION $major, $minor, $patch, $build" \
  "\"ProductVersion\", \"$version\"" '"ProductName", "Tidewell"' '"OriginalFilename", "tidewell.exe"' \
  '^1 24 /\* RT_MANIFEST \*/'; do
  echo "$resources" | grep -q "$expected" || fail "no resource line matching: $expected"
done
# Every size of the icon file, so that Windows never scales one itself.
sizes="$(od -An -tu2 -j4 -N2 --endian=little "$ico" | tr -d ' ')"
icons="$(echo "$resources" | grep -c ' 3 /\* RT_ICON \*/' || true)"
[ "$icons" = "$sizes" ] || fail "the program carries $icons icon pictures, $ico has $sizes"
echo "icon ($icons sizes), version $version.$build and manifest present"
