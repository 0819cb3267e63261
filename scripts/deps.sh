#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the program need.
# Runs apt-get only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev libqt6printsupport6 qt6-qpa-plugins
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-common firebird3.0-utils
  libpcre3-dev libjpeg62-turbo-dev
  libgtest-dev libgmock-dev
  fontconfig fonts-dejavu-core fonts-liberation fonts-wine
  xdg-utils
  locales
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Instalando pacotes: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
