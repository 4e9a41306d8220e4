#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (Release, assertions kept).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2
cmake --build "$root/build" -j "$(nproc)"
