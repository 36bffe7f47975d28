#!/usr/bin/env bash
# Installs every Debian package needed to build, run and test Tidewell.
# Idempotent and non-interactive; run as root on Debian 12.
set -euo pipefail

packages=(
  # toolchain and tests
  g++ cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  # window, drawing, fonts
  libglfw3-dev libimgui-dev libfreetype-dev libgl-dev libstb-dev fonts-dejavu-core
  # JSON, HTTPS, desktop appearance
  nlohmann-json3-dev libcurl4-openssl-dev libglib2.0-dev
  # the dosing diary's database
  libsqlite3-dev
  # a private session bus for the desktop-appearance test
  dbus-daemon
  # the screen-reader test: a session of its own (dbus-run-session), the
  # accessibility bus launcher and registry, and pyatspi to read the program
  dbus at-spi2-core python3-pyatspi
  # the test HTTPS servers of the update client (in the tests, and openssl
  # s_server for the Windows client under Wine)
  libssl-dev openssl
  # headless runs of the real window, and screenshots of it; a person's
  # input to it (XTest) with and without a window manager
  xvfb xauth libgl1-mesa-dri x11-apps x11-utils imagemagick libx11-dev libxtst-dev libxdamage-dev openbox
  # the Windows program: cross-compiler, the source packages' unpacking and
  # SQLite's amalgamation (tclsh), its tests under Wine with a window driven
  # by xdotool, and its installer
  g++-mingw-w64-x86-64-posix dpkg-dev tcl wine64 xdotool nsis
  # Authenticode signatures of the program, the installer and the
  # uninstaller (and their check in the tests)
  osslsigncode
  # the start-up benchmark's runner
  python3
  # the Debian package (CPack reads the program's libraries with file and
  # dpkg-shlibdeps), its menu icons drawn from the vector icon, and the
  # distribution's checks of it: lintian, the desktop entry, the AppStream
  # data, the copyright file (python3-debian) and the manual page
  file librsvg2-bin lintian desktop-file-utils appstream python3-debian man-db
  # fuzz targets (libFuzzer with sanitisers)
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "These packages are missing and installing them needs root: ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
