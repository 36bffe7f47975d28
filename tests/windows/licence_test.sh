#!/bin/sh
# The installer's licence page: a UTF-8 text (with the byte-order mark the
# page needs to read it so) that starts with the program's licence and
# quotes whole, as the About page has them, the licence of every library
# built into tidewell.exe, at the version that was built, and of the works
# compiled in with them.
# Usage: licence_test.sh <licence.txt> <SOURCES.txt of the Windows libraries> <resources/licenses>
set -eu
page="$1"
sources="$2"
licenses="$3"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
[ "$(head -c 3 "$page" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "no UTF-8 byte-order mark"
text="$(tail -c +4 "$page")"
iconv -f UTF-8 -t UTF-8 "$page" >/dev/null || fail "not UTF-8"
case "$text" in
  "$(cat "$licenses/LICENSE.txt")"*) ;;
  *) fail "the page does not start with the program's licence" ;;
esac

# The section of THIRD_PARTY.txt whose title starts with $1, and whether the
# page holds it whole.
section() { awk -v t="== $1" 'index($0, "== ") == 1 { on = index($0, t) == 1 } on' "$licenses/THIRD_PARTY.txt"; }
quoted() {
  want="$(section "$1")"
  [ -n "$want" ] || fail "THIRD_PARTY.txt has no section $1"
  case "$text" in
    *"$want"*) ;;
    *) fail "the page does not quote the section $1 whole" ;;
  esac
  echo "$want" | head -n 1
}

# Each Debian source package the libraries were built from, by its work's title.
[ -s "$sources" ] || fail "no list of the built libraries: $sources"
while read -r package version; do
  case "$package" in
    glfw3) title=GLFW ;;
    imgui) title="Dear ImGui" ;;
    freetype) title=FreeType ;;
    curl) title=libcurl ;;
    sqlite3) title=SQLite ;;
    *) fail "the licence of the built library $package is not known to this test" ;;
  esac
  # "2.12.1+dfsg-5+deb12u4" was built from upstream 2.12.1.
  upstream="$(echo "$version" | sed 's/-[^-]*$//; s/+.*//')"
  heading="$(quoted "$title")"
  case "$heading" in
    "== $title $upstream "*) echo "$package $version: $heading" ;;
    *) fail "the page has $heading, the program was built with $package $upstream" ;;
  esac
done <"$sources"
# Compiled in from headers and the compiler's runtime.
for title in "nlohmann/json" stb "DejaVu fonts" "MinGW-w64 runtime"; do
  echo "compiled in: $(quoted "$title")"
done
