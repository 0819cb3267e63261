#!/usr/bin/env bash
# deps_sudo.sh SOURCE_DIR
# scripts/deps.sh on stand-ins for dpkg-query, id, sudo and apt-get. Every package missing: as
# root apt-get runs directly; as another user it runs through sudo, non-interactive, and the
# script says so; without sudo it names the packages and fails, installing nothing. The
# program's set holds no server package; the tests' set adds it and says why. A package counts
# as installed by its dpkg state (triggers pending or awaited, on hold), never when unpacked only.
# The office: without a screen Calc without a window, unless the full one is there; in a graphical
# session Calc with its windows, in the place of the one without, saying so.
set -euo pipefail
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
falha() { echo "$*"; exit 1; }
mkdir "$tmp/bin"
faz() { printf '#!/usr/bin/env bash\n%s\n' "$2" > "$tmp/bin/$1"; chmod +x "$tmp/bin/$1"; }
# every package in state $ESTADO (none: unknown to dpkg), but $FALTA, which is unknown
faz dpkg-query 'for a; do p=$a; done
[ "$p" != "${FALTA:-}" ] && [ -n "${ESTADO:-}" ] || { echo "dpkg-query: no packages found matching $p" >&2; exit 1; }
printf "%s\n" "$ESTADO"'
faz id '[ "$1" = -u ] && echo "$UID_FALSO" || exec /usr/bin/id "$@"'
faz apt-get 'echo "apt-get $* [$DEBIAN_FRONTEND] uid=$UID_FALSO" >> "$REGISTRO"'
faz sudo 'echo "sudo" >> "$REGISTRO"; UID_FALSO=0 exec "$@"'
export REGISTRO=$tmp/registro

# no screen unless a case gives one
roda() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE ${TELA:+"$TELA"} PATH="$tmp/bin:/usr/bin:/bin" \
    UID_FALSO="$1" bash "$src/scripts/deps.sh" "${@:2}"
}

saida=$(roda 0) || falha "como root: $saida"
grep -q '^Instalando pacotes: build-essential' <<<"$saida" || falha "como root: $saida"
grep -q sudo "$REGISTRO" && falha "sudo usado como root: $(cat "$REGISTRO")"
# the program's packages: the embedded engine and isql-fb, never the server and its service
grep -q ' firebird3.0-server-core .*firebird3.0-utils ' "$REGISTRO" || falha "sem o motor embutido: $(cat "$REGISTRO")"
grep -qE ' (firebird3\.0-server|iproute2|bindfs|fuse3) ' "$REGISTRO" && falha "pacote dos testes na instalação do programa: $(cat "$REGISTRO")"
grep -q 'serviço' <<<"$saida" && falha "aviso do serviço sem instalar o servidor: $saida"
grep -q '^apt-get install -y -qq --no-install-recommends build-essential .*libreoffice-calc-nogui .* \[noninteractive\] uid=0$' \
  "$REGISTRO" || falha "como root: $(cat "$REGISTRO")"

: > "$REGISTRO"
saida=$(roda 1000) || falha "como usuário: $saida"
grep -q '^Instalando pacotes com sudo (pode pedir a senha do usuário): build-essential' <<<"$saida" \
  || falha "como usuário, sem o aviso do sudo: $saida"
[ "$(grep -c '^sudo$' "$REGISTRO")" -eq 2 ] || falha "como usuário: $(cat "$REGISTRO")"
grep -q '^apt-get update -qq \[noninteractive\] uid=0$' "$REGISTRO" || falha "como usuário: $(cat "$REGISTRO")"
grep -q '^apt-get install .* \[noninteractive\] uid=0$' "$REGISTRO" || falha "como usuário: $(cat "$REGISTRO")"

# the tests' set: the server package, with a line saying what it is for and that its service is
# not needed
: > "$REGISTRO"
saida=$(roda 0 --tests) || falha "--tests: $saida"
grep -q '^apt-get install .* firebird3.0-server iproute2 clang-format bindfs fuse3 \[noninteractive\] uid=0$' "$REGISTRO" ||
  falha "--tests sem o servidor: $(cat "$REGISTRO")"
grep -q '^firebird3.0-server: para os testes do modo servidor' <<<"$saida" || falha "--tests sem o aviso: $saida"
grep -q 'o serviço firebird3.0, .* não é usado por eles' <<<"$saida" || falha "--tests sem o aviso do serviço: $saida"
: > "$REGISTRO"
saida=$(ESTADO="install ok installed" FALTA=firebird3.0-server roda 0 --tests) || falha "--tests: $saida"
grep -q '^apt-get install -y -qq --no-install-recommends firebird3.0-server \[noninteractive\] uid=0$' "$REGISTRO" ||
  falha "--tests, só o servidor faltando: $(cat "$REGISTRO")"
: > "$REGISTRO"
saida=$(ESTADO="install ok installed" FALTA=firebird3.0-server roda 0) || falha "sem --tests: $saida"
[ ! -s "$REGISTRO" ] || falha "sem --tests, instalou o servidor: $(cat "$REGISTRO")"
roda 0 --outro >/dev/null 2>&1 && falha "modo desconhecido aceito"

# the office by the session: the full Calc there already, or the one without a window, is enough
# without a screen; a graphical session (X, Wayland, or the session's type alone) asks for the full
# one, in the place of the one without a window, and says so
: > "$REGISTRO"
saida=$(TELA=DISPLAY=:0 roda 0) || falha "DISPLAY: $saida"
grep -q '^apt-get install .* libreoffice-calc libreoffice-dev ' "$REGISTRO" || falha "DISPLAY: $(cat "$REGISTRO")"
grep -q 'nogui' "$REGISTRO" && falha "DISPLAY, o office sem janela: $(cat "$REGISTRO")"
for tela in WAYLAND_DISPLAY=wayland-0 XDG_SESSION_TYPE=x11; do
  : > "$REGISTRO"
  saida=$(ESTADO="install ok installed" FALTA=libreoffice-calc TELA=$tela roda 0) || falha "$tela: $saida"
  grep -q '^apt-get install -y -qq --no-install-recommends libreoffice-calc \[noninteractive\] uid=0$' "$REGISTRO" ||
    falha "$tela, com o office sem janela: $(cat "$REGISTRO")"
  grep -q '^libreoffice-calc: o LibreOffice Calc com janelas, no lugar do libreoffice-calc-nogui' <<<"$saida" ||
    falha "$tela, sem o aviso: $saida"
done
for falta in libreoffice-calc libreoffice-calc-nogui; do
  : > "$REGISTRO"
  saida=$(ESTADO="install ok installed" FALTA=$falta roda 0) || falha "sem tela, sem $falta: $saida"
  [ ! -s "$REGISTRO" ] || falha "sem tela, sem $falta, instalou: $(cat "$REGISTRO")"
done

# dpkg's state of every package: installed (nothing to do) or not (apt-get finishes it)
estados=(
  "install ok installed|instalado"
  "install ok triggers-pending|instalado"
  "install ok triggers-awaited|instalado"
  "hold ok installed|instalado"
  "deinstall ok installed|instalado"
  "install ok unpacked|falta"
  "install ok half-configured|falta"
  "install ok half-installed|falta"
  "install reinstreq half-installed|falta"
  "deinstall ok config-files|falta"
  "unknown ok not-installed|falta"
)
for e in "${estados[@]}"; do
  IFS='|' read -r estado esperado <<<"$e"
  : > "$REGISTRO"
  saida=$(ESTADO=$estado roda 0 --tests) || falha "$estado: $saida"
  if [ "$esperado" = instalado ]; then
    [ ! -s "$REGISTRO" ] || falha "$estado contado como faltando: $(cat "$REGISTRO")"
  else
    grep -q '^apt-get install .* build-essential ' "$REGISTRO" || falha "$estado contado como instalado: $saida"
  fi
done

: > "$REGISTRO"
rm "$tmp/bin/sudo"
# /usr/bin may hold a real sudo: a PATH without it
mkdir "$tmp/sis"
for c in bash env grep dpkg-query cat; do p=$(command -v "$c") && ln -s "$p" "$tmp/sis/$c"; done
rm -f "$tmp/sis/dpkg-query"
saida=$(env PATH="$tmp/bin:$tmp/sis" UID_FALSO=1000 bash "$src/scripts/deps.sh" 2>&1) && falha "sem sudo, terminou bem: $saida"
grep -q 'Faltam pacotes e não há sudo para instalá-los: build-essential' <<<"$saida" || falha "sem sudo: $saida"
[ ! -s "$REGISTRO" ] || falha "sem sudo, instalou: $(cat "$REGISTRO")"
echo ok
