#!/bin/sh
# Makes the Debian package with CPack and checks it as a user would get it:
# its files, the dependencies computed from the linked libraries, and the
# program unpacked into a scratch root, which links neither libcurl nor GIO
# (it loads them when first needed) and without a display says so and ends
# with a non-zero status.
# Usage: deb_test.sh <build folder> <output folder>
set -eu
build="$1"
out="$2"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
rm -rf "$out"
mkdir -p "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log" >&2
  fail "cpack could not make the package"
}
deb="$(ls "$out"/tidewell_*.deb)"
echo "package: $deb ($(stat -c %s "$deb") bytes)"

contents="$(dpkg-deb -c "$deb" | awk '{ print $NF }')"
for f in ./usr/bin/tidewell ./usr/share/applications/tidewell.desktop \
  ./usr/share/icons/hicolor/512x512/apps/tidewell.png ./usr/share/doc/tidewell/copyright; do
  echo "$contents" | grep -qx "$f" || fail "the package lacks $f"
done
# Only the program and its desktop files: nothing of the build or the tests.
extra="$(echo "$contents" | grep -v -e '/$' -e '^./usr/bin/tidewell$' -e '^./usr/share/applications/' \
  -e '^./usr/share/icons/' -e '^./usr/share/doc/tidewell/' || true)"
[ -z "$extra" ] || fail "unexpected files in the package: $extra"

package="$(dpkg-deb -f "$deb" Package)"
arch="$(dpkg-deb -f "$deb" Architecture)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Package: $package  Architecture: $arch"
echo "Depends: $depends"
[ "$package" = tidewell ] || fail "package name $package"
[ "$arch" = "$(dpkg --print-architecture)" ] || fail "architecture $arch"
for lib in libc6 libstdc++6 libglfw3 libcurl4 libfreetype6 libglib2.0-0; do
  echo "$depends" | grep -q "\\b$lib\\b" || fail "Depends does not name $lib"
done
# A versioned dependency shows that the versions came from the libraries' symbols.
echo "$depends" | grep -q 'libc6 (>= ' || fail "Depends has no library versions"

root="$out/root"
dpkg-deb -x "$deb" "$root"
if file "$root/usr/bin/tidewell" | grep -q 'not stripped'; then fail "the program is not stripped"; fi
# libcurl, GIO and what they pull in cost start-up time and memory: they are
# loaded when the update check or the appearance watcher first needs them.
needed="$(readelf -d "$root/usr/bin/tidewell" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')"
echo "needed: $(echo $needed)"
echo "$needed" | grep -q '^libc\.so' || fail "no linked libraries read from the program"
if echo "$needed" | grep -E '^lib(curl|gio|gobject|glib)'; then fail "the program links libcurl or GLib"; fi
status=0
message="$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$out/config" "$root/usr/bin/tidewell" 2>&1)" || status=$?
echo "without a display: status $status: $message"
[ "$status" -ne 0 ] || fail "the program ended with status 0 without a display"
echo "$message" | grep -q "needs a graphical display" || fail "no message about the missing display"
