#!/usr/bin/env bash
# Installs what is missing, builds, and starts Pressvane.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
echo "Built the compression engine and its tests. The Pressvane window comes with a later change;"
echo "until then, scripts/test.sh exercises the engine and bench/README.md shows how to measure it."
