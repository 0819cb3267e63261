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
# every package in state $ESTADO (none: unknown to dpkg), but those in $FALTA, which are unknown
faz dpkg-query 'for a; do p=$a; done
case " ${FALTA:-} " in *" $p "*) ESTADO= ;; esac
[ -n "${ESTADO:-}" ] || { echo "dpkg-query: no packages found matching $p" >&2; exit 1; }
printf "%s\n" "$ESTADO"'
faz id '[ "$1" = -u ] && echo "$UID_FALSO" || exec /usr/bin/id "$@"'
# APT_FALHA: apt-get fails (no network, a broken list); SUDO_FALHA: sudo refuses the user
faz apt-get 'echo "apt-get $* [$DEBIAN_FRONTEND] uid=$UID_FALSO" >> "$REGISTRO"; [ -z "${APT_FALHA:-}" ]'
faz sudo 'echo "sudo" >> "$REGISTRO"
[ -z "${SUDO_FALHA:-}" ] || { echo "Sorry, user maria is not allowed to execute apt-get as root." >&2; exit 1; }
UID_FALSO=0 exec "$@"'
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

# Calc with its windows is a wish: where it alone is missing in a graphical session (the one
# without a window there) and cannot be installed (no sudo, a sudo that refuses, an install that
# fails), the command says once which package an administrator can install, and goes on. A
# package the build needs still stops it, named alone.
aviso='^Aviso: o LibreOffice Calc com janelas (pacote libreoffice-calc) não está instalado'
una() { [ "$(grep -c "$aviso" <<<"$1")" -eq 1 ] && [ "$(grep -c 'apt-get install --no-install-recommends libreoffice-calc$' <<<"$1")" -eq 1 ]; }
export ESTADO="install ok installed"
: > "$REGISTRO"
saida=$(FALTA=libreoffice-calc TELA=DISPLAY=:0 roda 1000 2>&1 </dev/null) || falha "sudo, só o office com janelas: $saida"
grep -q '^apt-get install -y -qq --no-install-recommends libreoffice-calc \[noninteractive\] uid=0$' "$REGISTRO" ||
  falha "sudo, só o office com janelas, não instalou: $(cat "$REGISTRO")"
grep -q "$aviso" <<<"$saida" && falha "sudo, só o office com janelas, instalado, com o aviso: $saida"
casos=(
  "sudo que recusa|SUDO_FALHA=1"
  "sudo cuja instalação falha|APT_FALHA=1"
)
for c in "${casos[@]}"; do
  IFS='|' read -r nome var <<<"$c"
  : > "$REGISTRO"
  saida=$(export "$var"; FALTA=libreoffice-calc TELA=XDG_SESSION_TYPE=wayland roda 1000 2>&1 </dev/null) ||
    falha "$nome, só o office com janelas, parou: $saida"
  una "$saida" || falha "$nome, só o office com janelas, sem o aviso uma vez: $saida"
  grep -q '^sudo$' "$REGISTRO" || falha "$nome, sem tentar o sudo: $(cat "$REGISTRO")"
  : > "$REGISTRO"
  saida=$(export "$var"; FALTA="cmake libreoffice-calc" TELA=DISPLAY=:0 roda 1000 2>&1 </dev/null) &&
    falha "$nome, faltando o cmake, terminou bem: $saida"
  grep -q "$aviso" <<<"$saida" && falha "$nome, faltando o cmake, com o aviso: $saida"
done
# as root, as before: a failed install stops
saida=$(APT_FALHA=1 FALTA=libreoffice-calc TELA=DISPLAY=:0 roda 0 2>&1) && falha "root, instalação falha, terminou bem: $saida"
unset ESTADO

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

# without sudo in a graphical session: Calc with its windows alone missing is said once and the
# command goes on; beside a package the build needs, that one alone is named and it stops
sem_sudo() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE DISPLAY=:0 PATH="$tmp/bin:$tmp/sis" UID_FALSO=1000 \
    ESTADO="install ok installed" "$@"
}
saida=$(sem_sudo FALTA=libreoffice-calc bash "$src/scripts/deps.sh" --tests 2>&1) || falha "sem sudo, só o office com janelas: $saida"
una "$saida" || falha "sem sudo, só o office com janelas, sem o aviso uma vez: $saida"
[ ! -s "$REGISTRO" ] || falha "sem sudo, instalou: $(cat "$REGISTRO")"
saida=$(sem_sudo FALTA="libreoffice-calc cmake" bash "$src/scripts/deps.sh" 2>&1) && falha "sem sudo, sem o cmake, terminou bem: $saida"
grep -qx 'Faltam pacotes e não há sudo para instalá-los: cmake' <<<"$saida" || falha "sem sudo, sem o cmake: $saida"
grep -q "$aviso" <<<"$saida" && falha "sem sudo, sem o cmake, com o aviso: $saida"

# the README's two commands there, on a copy of the scripts with a stand-in build and program:
# each builds, the first starts the program, the second runs the tests, the package said once
arvore=$tmp/arvore
mkdir -p "$arvore"
cp -r "$src/scripts" "$arvore/"
faz cmake 'echo "cmake $*" >> "$REGISTRO"'
faz ctest 'echo "ctest $*" >> "$REGISTRO"'
printf '#!/usr/bin/env bash\nmkdir -p build/demo\nprintf "#!/usr/bin/env bash\\necho programa >> \"\\$REGISTRO\"\\n" > build/demo/VAZERAV2018\nchmod +x build/demo/VAZERAV2018\n' \
  > "$arvore/scripts/make_demo_program.sh"
for c in dirname nproc mkdir chmod; do p=$(command -v "$c") && ln -sf "$p" "$tmp/sis/$c"; done
for comando in run test; do
  : > "$REGISTRO"
  saida=$(sem_sudo FALTA=libreoffice-calc bash "$arvore/scripts/$comando.sh" 2>&1) || falha "$comando.sh sem sudo: $saida"
  una "$saida" || falha "$comando.sh sem sudo, sem o aviso uma vez: $saida"
  grep -q '^cmake --build build' "$REGISTRO" || falha "$comando.sh sem sudo, não construiu: $(cat "$REGISTRO")"
  fim=$([ "$comando" = run ] && echo '^programa$' || echo '^ctest ')
  grep -q "$fim" "$REGISTRO" || falha "$comando.sh sem sudo, não seguiu: $(cat "$REGISTRO")"
done
echo ok
