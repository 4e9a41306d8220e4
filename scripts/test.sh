#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; non-zero on any failure.
#   scripts/test.sh             the Release build in build/
#   scripts/test.sh --sanitize  a Debug build with AddressSanitizer, LeakSanitizer and
#                               UndefinedBehaviorSanitizer in build-sanitize/; any report fails
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

case "${1:-}" in
  "")
    bash "$root/scripts/build.sh"
    cd "$root/build"
    ;;
  --sanitize)
    bash "$root/scripts/install-deps.sh"
    cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DPRESSVANE_SANITIZE=ON
    cmake --build "$root/build-sanitize" -j "$(nproc)"
    cd "$root/build-sanitize"
    ;;
  *)
    echo "usage: $0 [--sanitize]" >&2
    exit 2
    ;;
esac
ctest --output-on-failure --no-tests=error -j "$(nproc)"
