#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need (only those missing).
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config ccache
          qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-svg-dev
          libsqlcipher-dev sqlcipher libsodium-dev
          qtkeychain-qt6-dev libsecret-1-0
          libquazip1-qt6-dev
          fonts-wqy-microhei qt6-translations-l10n xvfb xauth imagemagick poppler-utils
          desktop-file-utils appstream dpkg-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
