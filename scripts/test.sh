#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the Linux
# program in build/, then the Windows program (cross-built with MinGW-w64)
# in build-win/ with its tests under Wine, its installer and its window.
# The Windows part runs whenever the cross-compiler is present (the install
# script installs it); TIDEWELL_SKIP_WINDOWS=1 leaves it out.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
ctest --test-dir build -j"$(nproc)" --output-on-failure --timeout 600

if [ "${TIDEWELL_SKIP_WINDOWS:-0}" != 1 ] && command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  cmake -S . -B build-win -G Ninja -DCMAKE_BUILD_TYPE=Release \
    --toolchain cmake/windows/mingw-w64.cmake -DTIDEWELL_LINUX_PROGRAM="$PWD/build/tidewell" \
    -DTIDEWELL_LINUX_INPUT_DRIVER="$PWD/build/tests/ui_real_input"
  cmake --build build-win
  ctest --test-dir build-win -j2 --output-on-failure --timeout 600
fi
