#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the program need.
# Runs apt-get only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev libqt6printsupport6 libqt6network6 ca-certificates qt6-qpa-plugins
  # Qt's own texts (dialogs, menus, file errors) in Brazilian Portuguese
  qt6-translations-l10n
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-common firebird3.0-utils
  # the server-mode tests start a private server of their own (scripts/firebird_server.sh)
  firebird3.0-server iproute2
  libpcre3-dev libjpeg62-turbo-dev
  libgtest-dev libgmock-dev
  fontconfig fonts-dejavu-core fonts-liberation fonts-wine
  xdg-utils
  # the Anexo XV workbook engine: the office without GUI, unless the full one is there, and its SDK
  "libreoffice-calc-nogui|libreoffice-calc" libreoffice-dev
  locales
)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# "a|b": either one will do; the first is installed when neither is
missing=()
for entry in "${PACKAGES[@]}"; do
  IFS='|' read -r -a alternatives <<< "$entry"
  found=0
  for p in "${alternatives[@]}"; do
    if installed "$p"; then found=1; break; fi
  done
  [ "$found" -eq 1 ] || missing+=("${alternatives[0]}")
done

# As root apt-get runs directly; anyone else installs through sudo (which may ask for the
# user's password) and builds and runs as themselves.
if [ ${#missing[@]} -gt 0 ]; then
  como=()
  if [ "$(id -u)" -eq 0 ]; then
    echo "Instalando pacotes: ${missing[*]}"
  else
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Faltam pacotes e não há sudo para instalá-los: ${missing[*]}" >&2
      echo "Instale-os como root (apt-get install ${missing[*]}) e rode este comando de novo." >&2
      exit 1
    fi
    echo "Instalando pacotes com sudo (pode pedir a senha do usuário): ${missing[*]}"
    como=(sudo)
  fi
  # through env: sudo would drop an exported variable
  "${como[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${como[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
