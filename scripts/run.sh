#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
# Usage: bash scripts/run.sh [build-directory]   (default: build)
# Without a display the program says so and exits with a non-zero status;
# under a virtual display: xvfb-run -a bash scripts/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-build}"

bash scripts/install-deps.sh
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --target tidewell
exec "./$build_dir/tidewell"
