#!/usr/bin/env bash
# Builds the Windows program's third-party libraries with MinGW-w64 into one
# prefix: GLFW, Dear ImGui, FreeType, libcurl (Schannel, so no OpenSSL ships)
# and SQLite from the Debian source packages named in
# cmake/windows/sources.lock; GoogleTest, nlohmann/json and stb from the
# Debian packages installed here. Nothing comes from anywhere else.
#
# Usage: bash scripts/windows-deps.sh <folder>      (the build runs it itself)
#   <folder>/prefix  what the Windows build uses (lib/, include/, lib/pkgconfig/)
#   <folder>/apt     a private apt state with deb-src lines for the archive this
#                    machine already uses; the machine's own lists stay untouched
#   <folder>/src     the source packages as fetched and unpacked
#   <folder>/build   the libraries' build folders
# A library is built again only when its inputs changed: its pinned version,
# this script, the toolchain and build files, or the compiler.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -ne 1 ]; then
  echo "usage: bash scripts/windows-deps.sh <folder>" >&2
  exit 2
fi
mkdir -p "$1"
deps="$(cd "$1" && pwd)"
prefix="$deps/prefix"
apt_dir="$deps/apt"
src="$deps/src"
bld="$deps/build"
toolchain="$root/cmake/windows/mingw-w64.cmake"
lock="$root/cmake/windows/sources.lock"
jobs="${TIDEWELL_DEPS_JOBS:-2}"
mkdir -p "$prefix/lib/pkgconfig" "$prefix/include" "$prefix/.stamps" "$src" "$bld"

log() { printf 'windows-deps: %s\n' "$*" >&2; }

for tool in x86_64-w64-mingw32-g++-posix cmake ninja apt-get dpkg-source pkg-config tclsh; do
  if ! command -v "$tool" >/dev/null; then
    log "$tool is missing; run: bash scripts/install-deps.sh"
    exit 1
  fi
done

compiler="$(x86_64-w64-mingw32-g++-posix -dumpfullversion)"
recipe="$(cat "$0" "$toolchain" "$root/cmake/windows/libs/CMakeLists.txt" | sha256sum | cut -c1-16)"

pinned() { awk -v p="$1" '$1 == p { print $2 }' "$lock"; }
installed_version() { dpkg-query -W -f='${Version}' "$1"; }

# up_to_date NAME KEY: true when NAME was built from exactly these inputs.
up_to_date() { [ "$(cat "$prefix/.stamps/$1" 2>/dev/null)" = "$2 $recipe $compiler" ]; }
done_building() { echo "$2 $recipe $compiler" >"$prefix/.stamps/$1"; }

# ---- the private apt state ----------------------------------------------------

apt_opts=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State=$apt_dir/state"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Dir::State::status=/var/lib/dpkg/status"
  -o "Debug::NoLocking=1"
  -o "APT::Sandbox::User=$(id -un)"
)
apt_ready=""

# deb-src entries for every Debian 12 entry of the machine's own sources,
# one-line (.list) and deb822 (.sources) alike.
write_sources() {
  local codename
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/state" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  : >"$apt_dir/sources.list"
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v c="$codename" '$1 == "deb" && $0 ~ (" " c "([- ]|$)") { $1 = "deb-src"; print }' "$f" \
      >>"$apt_dir/sources.list"
  done
  : >"$apt_dir/sources.list.d/debian.sources"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v c="$codename" 'BEGIN { RS = ""; ORS = "\n\n" }
      /(^|\n)Types:[^\n]*deb/ && $0 ~ ("\nSuites:[^\n]*" c) && !/\nEnabled: *no/ {
        sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f" \
      >>"$apt_dir/sources.list.d/debian.sources"
  done
  if ! grep -q . "$apt_dir/sources.list" "$apt_dir/sources.list.d/debian.sources"; then
    log "no Debian $codename entry in /etc/apt/sources.list*: nothing to fetch the sources from"
    exit 1
  fi
}

prepare_apt() {
  [ -n "$apt_ready" ] && return
  write_sources
  log "reading the archive's source index (private apt state in $apt_dir)"
  apt-get "${apt_opts[@]}" -qq update >"$apt_dir/update.log" 2>&1 || {
    cat "$apt_dir/update.log" >&2
    exit 1
  }
  apt_ready=1
}

# resolve PACKAGE PINNED: the version to fetch, the pinned one while the archive
# has it, else the newest Debian revision of the same upstream release.
resolve() {
  local pkg="$1" want="$2" v best="" upstream
  local avail
  avail="$(apt-cache "${apt_opts[@]}" showsrc "$pkg" 2>/dev/null | awk '/^Version:/ { print $2 }')"
  if grep -qxF "$want" <<<"$avail"; then
    echo "$want"
    return
  fi
  upstream="${want#*:}"
  upstream="${upstream%-*}"
  for v in $avail; do
    local u="${v#*:}"
    [ "${u%-*}" = "$upstream" ] || continue
    if [ -z "$best" ] || dpkg --compare-versions "$v" gt "$best"; then best="$v"; fi
  done
  if [ -z "$best" ]; then
    log "the archive has no source of $pkg $upstream (pinned: $want)"
    exit 1
  fi
  log "$pkg $want is no longer in the archive; taking $best of the same upstream release"
  echo "$best"
}

# fetch PACKAGE PINNED: unpacks the source package (Debian's patches applied)
# and prints its folder. Runs in a subshell: prepare_apt comes first.
fetch() {
  local pkg="$1" want="$2" ver dir
  ver="$(resolve "$pkg" "$want")"
  dir="$src/$pkg-${ver//:/_}"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir"
    mkdir -p "$dir/dl"
    log "fetching the source of $pkg $ver"
    (cd "$dir/dl" && apt-get "${apt_opts[@]}" -qq source --download-only "$pkg=$ver" >/dev/null)
    dpkg-source -x "$dir/dl/${pkg}_${ver#*:}.dsc" "$dir/tree" >"$dir/unpack.log" 2>&1 || {
      cat "$dir/unpack.log" >&2
      exit 1
    }
    touch "$dir/.unpacked"
  fi
  sed -i "/^$pkg /d" "$prefix/SOURCES.txt" 2>/dev/null || true
  echo "$pkg $ver" >>"$prefix/SOURCES.txt"
  echo "$dir/tree"
}

# cmake_build NAME SOURCE [OPTIONS...]: configure, build and install into the prefix.
cmake_build() {
  local name="$1" source="$2"
  shift 2
  log "building $name"
  rm -rf "${bld:?}/$name"
  PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH="" \
    cmake -S "$source" -B "$bld/$name" -G Ninja --toolchain "$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POLICY_DEFAULT_CMP0077=NEW "$@" \
    >"$bld/$name.log" 2>&1 &&
    cmake --build "$bld/$name" -j "$jobs" >>"$bld/$name.log" 2>&1 &&
    cmake --install "$bld/$name" >>"$bld/$name.log" 2>&1 || {
    tail -n 60 "$bld/$name.log" >&2
    log "building $name failed; the whole log is $bld/$name.log"
    exit 1
  }
}

# pc NAME CFLAGS LIBS: a pkg-config file of the prefix naming every library a
# static link needs, in link order.
pc() {
  cat >"$prefix/lib/pkgconfig/$1.pc" <<EOF
prefix=\${pcfiledir}/../..
includedir=\${prefix}/include
libdir=\${prefix}/lib

Name: $1
Description: $1 for the Windows build of Tidewell
Version: 0
Cflags: $2
Libs: -L\${libdir} $3
EOF
}

# ---- headers and sources from the installed Debian packages ------------------

key="nlohmann-json3-dev $(installed_version nlohmann-json3-dev)"
if ! up_to_date nlohmann_json "$key"; then
  rm -rf "$prefix/include/nlohmann" "$prefix/share/cmake/nlohmann_json"
  mkdir -p "$prefix/share/cmake"
  cp -r /usr/include/nlohmann "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
  done_building nlohmann_json "$key"
fi

key="libstb-dev $(installed_version libstb-dev)"
if ! up_to_date stb_headers "$key"; then
  rm -rf "$prefix/include/stb"
  mkdir -p "$prefix/include/stb"
  cp /usr/include/stb/*.h "$prefix/include/stb/"
  pc stb "-I\${includedir}/stb" "-lstb"
  done_building stb_headers "$key"
fi

# libcurl: HTTP(S) only, Windows' own TLS (Schannel) and certificate store,
# wide-character file names, the threaded resolver so deadlines hold. Its
# configuration (a hundred single-threaded compiler checks) is the longest
# step here, so it is built beside the other libraries, and its sources in
# batches (unity build).
curl_pid=""
key="curl $(pinned curl)"
if ! up_to_date curl "$key"; then
  prepare_apt
  tree="$(fetch curl "$(pinned curl)")"
  (
    cmake_build curl "$tree" -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_ZLIB=OFF -DCURL_BROTLI=OFF \
      -DCURL_ZSTD=OFF -DUSE_NGHTTP2=OFF -DUSE_LIBIDN2=OFF -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBPSL=OFF \
      -DHTTP_ONLY=ON -DCURL_DISABLE_LDAP=ON -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DENABLE_MANUAL=OFF \
      -DENABLE_UNICODE=ON -DENABLE_THREADED_RESOLVER=ON -DCURL_STATICLIB=ON -DPICKY_COMPILER=OFF \
      -DCMAKE_UNITY_BUILD=ON
    done_building curl "$key"
  ) &
  curl_pid=$!
fi

key="googletest $(installed_version googletest)"
if ! up_to_date googletest "$key"; then
  cmake_build googletest /usr/src/googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
  done_building googletest "$key"
fi

# ---- Debian source packages --------------------------------------------------

key="glfw3 $(pinned glfw3)"
if ! up_to_date glfw "$key"; then
  prepare_apt
  tree="$(fetch glfw3 "$(pinned glfw3)")"
  cmake_build glfw "$tree" -DGLFW_BUILD_EXAMPLES=OFF -DGLFW_BUILD_TESTS=OFF -DGLFW_BUILD_DOCS=OFF
  pc glfw3 "-I\${includedir}" "-lglfw3 -lgdi32"
  done_building glfw "$key"
fi

# FreeType rasterises the built-in TrueType fonts only: no compressed fonts,
# no colour bitmaps, no shaping.
key="freetype $(pinned freetype)"
if ! up_to_date freetype "$key"; then
  prepare_apt
  tree="$(fetch freetype "$(pinned freetype)")"
  cmake_build freetype "$tree" -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
    -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE
  pc freetype2 "-I\${includedir}/freetype2" "-lfreetype"
  done_building freetype "$key"
fi

# ImGui, the stb implementations and SQLite, built by our own small project.
key="imgui $(pinned imgui) dx11 sqlite3 $(pinned sqlite3) libstb-dev $(installed_version libstb-dev)"
if ! up_to_date libs "$key"; then
  prepare_apt
  imgui_tree="$(fetch imgui "$(pinned imgui)")"
  sqlite_tree="$(fetch sqlite3 "$(pinned sqlite3)")"
  # SQLite's single-file amalgamation is generated from the source tree by its
  # own build tools (with tclsh), on the host.
  log "generating the SQLite amalgamation"
  rm -rf "$bld/sqlite-amalgamation"
  mkdir -p "$bld/sqlite-amalgamation"
  (cd "$bld/sqlite-amalgamation" && "$sqlite_tree/configure" --disable-tcl >amalgamation.log 2>&1 &&
    make -j "$jobs" sqlite3.c >>amalgamation.log 2>&1) || {
    tail -n 40 "$bld/sqlite-amalgamation/amalgamation.log" >&2
    exit 1
  }
  cmake_build libs "$root/cmake/windows/libs" -DIMGUI_DIR="$imgui_tree" -DSTB_DIR="$prefix/include/stb" \
    -DSQLITE_AMALGAMATION="$bld/sqlite-amalgamation"
  pc imgui "-I\${includedir}/imgui" "-limgui"
  pc sqlite3 "-I\${includedir}" "-lsqlite3"
  done_building libs "$key"
fi

if [ -n "$curl_pid" ] && ! wait "$curl_pid"; then
  log "building curl failed"
  exit 1
fi

log "ready: $prefix"
