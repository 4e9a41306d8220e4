#!/usr/bin/env bash
# Installs every Debian package that building, testing, benchmarking and running Pressvane need.
# Idempotent: it asks apt only for what is missing, and refreshes the package lists only then.
set -euo pipefail

packages=(
  build-essential binutils cmake pkg-config git
  qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools libqt5svg5-dev
  qttranslations5-l10n
  libgs-dev ghostscript
  libqpdf-dev qpdf
  fontconfig fonts-dejavu-core fonts-liberation
  xvfb xauth dbus-x11
  time
  chromium
)
# Node.js with npm drives the log page's browser test; the machine's own Node.js is kept when present.
if ! command -v npm >/dev/null 2>&1; then
  packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
  fi

  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# playwright-core (no browser of its own: the test points it at Debian's Chromium), for the test
# that opens a log file in the browser.
browser_check="$(cd "$(dirname "$0")/.." && pwd)/tests/logsettings/browser"
if [ ! -d "$browser_check/node_modules/playwright-core" ]; then
  echo "Installing playwright-core into $browser_check"
  npm ci --prefix "$browser_check" --no-audit --no-fund
fi
