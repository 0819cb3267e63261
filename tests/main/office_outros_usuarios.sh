#!/usr/bin/env bash
# office_outros_usuarios.sh BUILD_DIR ANEXO15_DRIVER SOURCE_DIR EXERCISE.FDB CHART.FDB EXERCISE2024.FDB EXERCISE1999.FDB
# The Anexo XV fill beside the machine's other users, in a mount namespace of its own: a private
# /tmp and an empty LibreOffice extension cache shared by every user (Debian:
# /var/spool/libreoffice/uno_packages/cache), so that neither the machine nor the other tests see
# what happens there. A fill as root under a strict umask, the first office on that cache, leaves
# it readable to all; an ordinary user (nobody) then fills the demo workbook; with the cache made
# private to root (as an older version left it), the user's fill names the folder and what the
# administrator does, and the office's failed start leaves nothing of the user's in /tmp; the
# demo's script (make_demo_anexo15.sh) says it in one line.
# Exit code 77 (skipped, with the reason) where it cannot run as root in a namespace.
set -euo pipefail
ignora() { echo "ignorado: $*"; exit 77; }
build=$1
driver=$2
src=$3

if [ -z "${OFFICE_NAMESPACE:-}" ]; then
  [ "$(id -u)" -eq 0 ] || ignora "só como root (namespace de montagem e troca de usuário)"
  for p in unshare setpriv soffice; do
    command -v "$p" >/dev/null 2>&1 || ignora "sem $p"
  done
  id nobody >/dev/null 2>&1 || ignora "não há o usuário nobody"
  for p in "$build" "$driver" "$src" "${@:4}"; do
    [ "$(realpath -m -- "$p")" != /tmp ] || ignora "$p é a própria /tmp, que o teste troca por uma pasta vazia"
  done
  unshare -m --propagation private true 2>/dev/null || ignora "unshare -m não é permitido aqui"
  exec unshare -m --propagation private env OFFICE_NAMESPACE=1 bash "$0" "$@"
fi

falha() { echo "$*"; exit 1; }
programa=$(readlink -f "$(command -v soffice)")
cache=$(readlink -f "$(dirname "$programa")/../share/uno_packages/cache")
[ -d "$cache" ] || ignora "o LibreOffice instalado não tem a pasta de extensões compartilhadas ($cache)"
# a tree of the test's under /tmp (a clone made there) stays where it is: the old /tmp is kept
# aside and those of its entries bound back into the empty one
entradas=()
for p in "$build" "$driver" "$src" "${@:4}"; do
  r=$(realpath -m -- "$p")
  case $r in /tmp/*) r=${r#/tmp/}; entradas+=("${r%%/*}") ;; esac
done
[ ${#entradas[@]} -eq 0 ] || mount --bind /tmp /mnt
mount -t tmpfs -o mode=1777 tmpfs /tmp
while IFS= read -r e; do
  [ -n "$e" ] || continue
  if [ -d "/mnt/$e" ]; then mkdir "/tmp/$e"; else touch "/tmp/$e"; fi
  mount --bind "/mnt/$e" "/tmp/$e"
done < <(printf '%s\n' "${entradas[@]}" | sort -u)
mount -t tmpfs -o mode=0755 tmpfs "$cache"
setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups true 2>/dev/null \
  || ignora "setpriv não consegue trocar para nobody aqui"

w=$(mktemp -d)
chmod 755 "$w"
# the demo program folders, root's and the user's, each as run.sh makes it (with a home and a
# session's runtime folder of the test's: the office writes in the home's .config and .cache)
mkdir -m 700 "$w/casa-demo" "$w/run-demo"
for d in raiz usuario; do
  HOME=$w/casa-demo XDG_RUNTIME_DIR=$w/run-demo \
    bash "$src/scripts/make_demo_program.sh" --build "$build" "$w/$d/demo" "${@:4}" >/dev/null \
    || falha "make_demo_program.sh falhou"
  cp "$driver" "$w/$d/demo/anexo15_driver"
  mkdir -p "$w/$d/casa" "$w/$d/run"
  chmod 700 "$w/$d/run"
done
chown -R nobody:"$(id -g nobody)" "$w/usuario"
planilha() { echo "$w/$1/demo/Anexo XV 2025.xls"; }
# making the folders ran the office: the cache is emptied again
find "$cache" -mindepth 1 -delete

# the fill as run.sh's program does it; its output on stdout
preenche() {
  local quem=$1
  local comando=(env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$w/$quem/casa" XDG_RUNTIME_DIR="$w/$quem/run"
                 QT_QPA_PLATFORM=offscreen
                 timeout 400 "$w/$quem/demo/anexo15_driver" "$(planilha "$quem")" 1)
  if [ "$quem" = usuario ]; then
    comando=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups "${comando[@]}")
  fi
  (cd "$w/$quem" && umask 077 && "${comando[@]}" 2>&1) || true
}
sucesso() {
  grep -qx 'mensagem: Planilha preenchida com Sucesso!' <<<"$2" || falha "$1: o preenchimento não terminou: $2"
  grep -qxF 'celula: Relação DC-RC Fev 2025 13 3 207.00' <<<"$2" || falha "$1: C13 não lida de volta: $2"
}
# what the user's office left in /tmp (the user's private copy of the workbook goes too)
restos() { find /tmp -mindepth 1 -maxdepth 1 -user nobody; }

# root, with a umask that makes everything private, runs the first office on the empty cache
saida=$(preenche raiz)
sucesso root "$saida"
[ -n "$(find "$cache" -mindepth 1)" ] || falha "o LibreOffice não criou nada na pasta de extensões $cache"
fechadas=$(find "$cache" \( -type d ! -perm -o=rx \) -o \( ! -type d ! -perm -o=r \))
[ -z "$fechadas" ] || falha "o preenchimento como root deixou fechado aos outros usuários: $(stat -c '%a %n' $fechadas)"

# the user's fill on the cache root left behind
saida=$(preenche usuario)
sucesso nobody "$saida"
[ -z "$(restos)" ] || falha "restos do usuário em /tmp: $(restos)"

# a cache that an older version made private to root: the message names it, and the failed
# start leaves neither the office's pipe nor its temporary folder in /tmp
find "$cache" -mindepth 1 -type d -exec chmod 700 {} +
saida=$(preenche usuario)
esperada="mensagem: O LibreOffice não pôde ser iniciado: a pasta de extensões compartilhadas \"$cache\" não pode ser lida por este usuário; a planilha não foi alterada."
grep -qF "$esperada" <<<"$saida" || falha "sem a mensagem que nomeia a pasta: $saida"
grep -qF "chmod -R a+rX $cache" <<<"$saida" || falha "sem o que o administrador faz: $saida"
[ -z "$(restos)" ] || falha "o início que falhou deixou em /tmp: $(restos)"

# the demo's own script says it in one line, without the office's trace
fonte=$w/usuario/fonte
mkdir -p "$fonte/scripts" "$fonte/tests/fixtures/screens" "$w/usuario/nova"
cp "$src/scripts/make_demo_anexo15.sh" "$fonte/scripts/"
cp "$src/tests/fixtures/screens/anexo15_modelo.fods" "$fonte/tests/fixtures/screens/"
chown -R nobody:"$(id -g nobody)" "$fonte" "$w/usuario/nova"
aviso=$(cd "$w/usuario" && setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups \
          env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$w/usuario/casa" bash "$fonte/scripts/make_demo_anexo15.sh" \
          "$w/usuario/nova" 2>&1)
[ "$(wc -l <<<"$aviso")" -eq 1 ] && grep -qF "\"$cache\" não pode ser lida por este usuário" <<<"$aviso" \
  && grep -qF "chmod -R a+rX $cache" <<<"$aviso" || falha "make_demo_anexo15.sh: $aviso"
echo ok
