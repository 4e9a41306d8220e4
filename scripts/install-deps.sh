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
  fontconfig fonts-dejavu-core fonts-liberation fonts-ipafont-gothic
  xvfb xauth dbus-x11 dbus-daemon x11-utils xdotool imagemagick python3-xlib
  time
  zlib1g-dev openssl
  chromium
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

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
