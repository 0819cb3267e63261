#!/usr/bin/env bash
# deps.sh [--tests]
# Installs the Debian packages that the build and the program need; with --tests, also those
# that only the tests need. Runs apt-get only when something is missing.
set -euo pipefail

testes=0
case "${1:-}" in
  "") ;;
  --tests) testes=1 ;;
  *) echo "uso: $0 [--tests]" >&2; exit 2 ;;
esac

# The Anexo XV workbook engine: in a graphical session LibreOffice Calc with its windows, in which
# the desktop's opener shows the filled workbook (the office without GUI, asked to show it, aborts
# and leaves its lock beside it); without a screen (CI, a server) the office without GUI, unless
# the full one is there. Debian's two conflict: apt-get puts the one asked for in the other's
# place. The fill runs either without a window.
sessao_grafica() {
  [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] ||
    [ "${XDG_SESSION_TYPE:-}" = x11 ] || [ "${XDG_SESSION_TYPE:-}" = wayland ]
}
if sessao_grafica; then
  OFFICE=libreoffice-calc
else
  OFFICE="libreoffice-calc-nogui|libreoffice-calc"
fi

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev libqt6printsupport6 libqt6network6 ca-certificates qt6-qpa-plugins
  # Qt's own texts (dialogs, menus, file errors) in Brazilian Portuguese
  qt6-translations-l10n
  # the embedded engine (server-core) and isql-fb (utils), which creates the demo's databases
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-common firebird3.0-utils
  libpcre3-dev libjpeg62-turbo-dev
  # access lists, read by the check of the engine's shared lock folder
  libacl1-dev
  # the configure step looks for GoogleTest (the tests are part of the build tree)
  libgtest-dev libgmock-dev
  fontconfig fonts-dejavu-core fonts-liberation fonts-wine
  xdg-utils
  # the Anexo XV workbook engine (above) and its SDK
  "$OFFICE" libreoffice-dev
  locales
)
# The server-mode tests start a private server of their own (scripts/firebird_server.sh): they
# need the server's program, never the service that Debian's package enables and starts.
# clang-format: the suite checks that the sources keep the project's format (scripts/format.sh).
TEST_PACKAGES=(firebird3.0-server iproute2 clang-format bindfs fuse3)
[ "$testes" -eq 0 ] || PACKAGES+=("${TEST_PACKAGES[@]}")

# Installed, also while its triggers wait on another apt run ("triggers-pending",
# "triggers-awaited"); on hold counts too. Unpacked or half-configured ones are missing: apt-get
# finishes them.
installed() {
  local flag='' status=''
  read -r _ flag status < <(dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null || true) || true
  [ "$flag" = ok ] || return 1
  case "$status" in installed | triggers-pending | triggers-awaited) return 0 ;; *) return 1 ;; esac
}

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

# Calc with its windows in place of the one without, in a graphical session: a wish, not a need
# (the fill runs either way). Installed with everything else where that can be done; where it
# cannot (not root, and no sudo, or one that refuses or fails), said once, and the command goes on.
desejo=''
necessarios=()
for p in "${missing[@]}"; do
  if [ "$p" = libreoffice-calc ] && installed libreoffice-calc-nogui; then
    desejo=$p
  else
    necessarios+=("$p")
  fi
done
sem_janelas() {
  echo "Aviso: o LibreOffice Calc com janelas (pacote libreoffice-calc) não está instalado e não pôde ser instalado agora."
  echo "  A planilha do Anexo XV é preenchida assim mesmo, com o Calc sem janelas que já está instalado, mas a área de"
  echo "  trabalho não consegue mostrá-la. Para isso, um administrador pode instalá-lo com:"
  echo "  apt-get install --no-install-recommends libreoffice-calc"
}

# As root apt-get runs directly; anyone else installs through sudo (which may ask for the
# user's password) and builds and runs as themselves.
if [ ${#missing[@]} -gt 0 ]; then
  como=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      if [ ${#necessarios[@]} -gt 0 ]; then
        echo "Faltam pacotes e não há sudo para instalá-los: ${necessarios[*]}" >&2
        echo "Instale-os como root (apt-get install ${necessarios[*]}) e rode este comando de novo." >&2
        exit 1
      fi
      sem_janelas
      exit 0
    fi
    como=(sudo)
  fi
  for p in "${missing[@]}"; do
    if [ "$p" = "$desejo" ]; then
      echo "libreoffice-calc: o LibreOffice Calc com janelas, no lugar do libreoffice-calc-nogui, para que a planilha"
      echo "  do Anexo XV preenchida abra no programa da área de trabalho (o Calc sem janelas não a mostra)."
    fi
    if [ "$p" = firebird3.0-server ]; then
      echo "firebird3.0-server: para os testes do modo servidor, que iniciam um servidor próprio (scripts/firebird_server.sh);"
      echo "  o serviço firebird3.0, que o pacote do Debian habilita e inicia, não é usado por eles"
      echo "  (pode ser desligado com: systemctl disable --now firebird3.0)."
    fi
  done
  if [ ${#como[@]} -eq 0 ]; then
    echo "Instalando pacotes: ${missing[*]}"
  else
    echo "Instalando pacotes com sudo (pode pedir a senha do usuário): ${missing[*]}"
  fi
  # through env: sudo would drop an exported variable
  if ! "${como[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq ||
    ! "${como[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
    # as root, or with the packages the build needs still missing: stop here
    if [ ${#como[@]} -eq 0 ] || [ ${#necessarios[@]} -gt 0 ]; then
      echo "A instalação dos pacotes falhou: ${missing[*]}" >&2
      exit 1
    fi
    sem_janelas
  fi
fi
