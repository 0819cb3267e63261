#!/usr/bin/env bash
# servidor_pasta.sh SOURCE_DIR
# scripts/firebird_server.sh and what it leaves in its folder, started under umask 022: the
# SYSDBA password file is never wider than 0600 (a stand-in for chmod notes the mode of every
# file narrowed after it was written) and nothing in the folder is open to other users; the
# password logs in as SYSDBA; stop removes the password file and the security database, and
# keeps them with --keep; a folder other users can write is refused, with nothing made in it, and
# so is one inside a folder others may write without the sticky bit (start and stop). Stop
# returns once nothing of the server's session runs (stand-ins show it: a process the server
# started goes with it; a program that took a gone server's number is left alone; a process the
# user may not end makes it fail, keeping the pid file).
set -euo pipefail
src=$1
script=$src/scripts/firebird_server.sh
source "$src/tests/support/wait.sh"
tmp=$(cd "$(mktemp -d)" && pwd -P)
pasta=$tmp/fb
# the processes of session $1 still running (one that ended and waits for init to collect it, a
# zombie, runs no more)
sessao() {
  local f linha
  for f in /proc/[0-9]*/stat; do
    read -r linha 2>/dev/null <"$f" || continue
    linha=${linha##*) }
    read -r estado _ _ sid _ <<<"$linha"
    [ "$sid" = "$1" ] && [ "$estado" != Z ] && [ "$estado" != X ] && { f=${f#/proc/}; echo "${f%/stat}"; }
  done
  return 0
}
falsos=()
limpa() {
  # (and a server wrongly started under the open folder below)
  for p in "$pasta" "$tmp/publica/fb" "$tmp/publica/nova/fb"; do
    [ ! -d "$p" ] || bash "$script" stop "$p" >/dev/null 2>&1 || true
  done
  for s in "${falsos[@]}"; do
    for p in "$s" $(sessao "$s"); do kill -KILL "$p" 2>/dev/null || true; done
  done
  rm -rf "$tmp"
}
trap limpa EXIT
falha() { echo "$*"; exit 1; }
isql=$(command -v isql-fb || command -v isql)

mkdir "$tmp/bin"
real_chmod=$(command -v chmod)
printf '#!/usr/bin/env bash\nfor a; do [ -f "$a" ] && stat -c "%%a %%n" -- "$a" >> "%s"; done\nexec %s "$@"\n' \
  "$tmp/chmod.log" "$real_chmod" > "$tmp/bin/chmod"
"$real_chmod" +x "$tmp/bin/chmod"
: > "$tmp/chmod.log"

inicia() { (umask 022 && PATH="$tmp/bin:$PATH" bash "$script" start "$pasta"); }

saida=$(inicia) || falha "servidor não iniciado: $saida"
read -r porta pid <<<"$saida"
kill -0 "$pid" 2>/dev/null || falha "servidor não está rodando: $saida"
[ "$(stat -c %a "$pasta/sysdba")" = 600 ] || falha "senha com modo $(stat -c %a "$pasta/sysdba")"
[ "$(stat -c %a "$pasta/security3.fdb")" = 600 ] || falha "base de segurança com modo $(stat -c %a "$pasta/security3.fdb")"
# the file was never wider: no mode narrowed after the fact
while read -r modo nome; do
  case "$modo" in ?00) ;; *) falha "$nome tinha o modo $modo antes do chmod" ;; esac
done < "$tmp/chmod.log"
# (the engine sets its lock files' modes itself: their folder keeps them closed)
abertos=$(find "$pasta" -path "$pasta/lock/*" -prune -o ! -type l -perm /077 -print)
[ -z "$abertos" ] || falha "abertos a outros usuários: $abertos"

# the password is SYSDBA's on this server
printf "CREATE DATABASE 'localhost/%s:%s/teste.fdb' USER 'SYSDBA' PASSWORD '%s';\n" \
  "$porta" "$tmp" "$(cat "$pasta/sysdba")" > "$tmp/cria.sql"
"$isql" -q -b -i "$tmp/cria.sql" > "$tmp/cria.log" 2>&1 || falha "SYSDBA recusado: $(cat "$tmp/cria.log")"
[ -f "$tmp/teste.fdb" ] || falha "base não criada pelo servidor"

# stop --keep keeps both files; a plain stop removes them, also with no server running
bash "$script" stop "$pasta" --keep || falha "stop --keep falhou"
[ -z "$(sessao "$pid")" ] || falha "servidor ainda rodando após stop: $(sessao "$pid")"
[ -f "$pasta/sysdba" ] && [ -f "$pasta/security3.fdb" ] || falha "stop --keep removeu os arquivos"
bash "$script" stop "$pasta" || falha "stop falhou"
[ ! -e "$pasta/sysdba" ] && [ ! -e "$pasta/security3.fdb" ] || falha "stop deixou a senha ou a base de segurança"
saida=$(inicia) || falha "servidor não reiniciado: $saida"
read -r porta pid <<<"$saida"
bash "$script" stop "$pasta" || falha "stop falhou"
[ -z "$(sessao "$pid")" ] || falha "servidor ainda rodando após stop: $(sessao "$pid")"
[ ! -e "$pasta/sysdba" ] && [ ! -e "$pasta/security3.fdb" ] || falha "stop deixou a senha ou a base de segurança"
bash "$script" stop "$pasta" --outro >/dev/null 2>&1 && falha "opção desconhecida do stop aceita"

# a folder other users can write (a link could stand where the password file goes)
aberta=$tmp/aberta
mkdir "$aberta"
"$real_chmod" 0777 "$aberta"
saida=$(bash "$script" start "$aberta" 2>&1) && falha "pasta gravável por outros aceita: $saida"
grep -qF "não gravável por outros" <<<"$saida" || falha "pasta aberta: $saida"
[ -z "$(ls -A "$aberta")" ] || falha "pasta aberta: arquivos criados: $(ls -A "$aberta")"
# a folder whose parent others may write (without the sticky bit): between the check and the
# server's use the folder could be swapped for another user's; refused, and nothing made in it.
# Under the sticky bit (as /tmp) only the folder's owner could move it: accepted.
publica=$tmp/publica
mkdir "$publica"
"$real_chmod" 0777 "$publica"
for dentro in "$publica/fb" "$publica/nova/fb"; do
  saida=$(bash "$script" start "$dentro" 2>&1) && falha "pasta sob $publica aceita: $saida"
  grep -qF "sticky bit" <<<"$saida" || falha "pasta sob $publica: $saida"
  [ -z "$(ls -A "$publica")" ] || falha "pasta sob $publica: criado $(ls -A "$publica")"
done
mkdir "$publica/fb"
saida=$(bash "$script" start "$publica/fb" 2>&1) && falha "pasta já feita sob $publica aceita: $saida"
grep -qF "sticky bit" <<<"$saida" || falha "pasta já feita sob $publica: $saida"
saida=$(bash "$script" stop "$publica/fb" 2>&1) && falha "stop numa pasta sob $publica aceito: $saida"
rmdir "$publica/fb"
"$real_chmod" 1777 "$publica"
pasta=$publica/fb
saida=$(inicia) || falha "pasta sob uma pasta com sticky bit recusada: $saida"
bash "$script" stop "$pasta" || falha "stop falhou"

# Stand-ins for a server named in a pid file, the leader of a session of its own as the script
# starts one, with the server's program as its name: a process it started that outlives it goes
# too. A program that took the number of a server long gone is left alone, a session leader or
# not.
servidor=/usr/sbin/firebird
# falso FOLDER [setsid] COMMAND: COMMAND started (as the leader of a new session), its number in
# FOLDER/pid; a process of no job of the test's, as the script's server
falso() {
  local p=$1
  shift
  mkdir -p "$p"
  falsos+=("$("$@" >/dev/null 2>&1 </dev/null & echo $!)")
  echo "${falsos[-1]}" >"$p/pid"
}
# whether session $1 has $2 processes and its leader runs $3
pronto() {
  local programa=
  read -r -d '' programa 2>/dev/null <"/proc/$1/cmdline" || true
  [ "$(sessao "$1" | wc -l)" -eq "$2" ] && [ "$programa" = "$3" ]
}
espera_pronto() { wait_until 60 pronto "$@" || falha "o substituto $1 não começou: $(sessao "$1")"; }
falso "$tmp/filho" setsid bash -c "sleep 300 & exec -a $servidor sleep 300"
lider=${falsos[-1]}
espera_pronto "$lider" 2 "$servidor"
bash "$script" stop "$tmp/filho" || falha "stop do servidor com um processo filho falhou"
[ -z "$(sessao "$lider")" ] || falha "stop deixou processos da sessão do servidor: $(sessao "$lider")"
[ ! -e "$tmp/filho/pid" ] || falha "stop deixou o arquivo pid"
for lidera in nao sim; do
  if [ "$lidera" = sim ]; then
    falso "$tmp/outro_$lidera" setsid sleep 300
  else
    falso "$tmp/outro_$lidera" sleep 300
  fi
  outro=${falsos[-1]}
  [ "$lidera" = nao ] || espera_pronto "$outro" 1 sleep
  bash "$script" stop "$tmp/outro_$lidera" || falha "stop com o número de outro programa falhou"
  kill -0 "$outro" 2>/dev/null || falha "stop encerrou outro programa (líder de sessão: $lidera)"
  [ ! -e "$tmp/outro_$lidera/pid" ] || falha "stop deixou o arquivo pid de um servidor que não roda mais"
done

# a server the user may not end (root's, stopped by nobody from nobody's folder): stop fails,
# naming the process, and keeps the pid file; the server runs on
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1 &&
   setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups true 2>/dev/null; then
  chmod 711 "$tmp"
  cp "$script" "$tmp/firebird_server.sh"
  chmod 644 "$tmp/firebird_server.sh"
  falso "$tmp/de_nobody" setsid bash -c "exec -a $servidor sleep 300"
  alheio=${falsos[-1]}
  chown -R nobody "$tmp/de_nobody"
  espera_pronto "$alheio" 1 "$servidor"
  saida=$(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups \
            bash "$tmp/firebird_server.sh" stop "$tmp/de_nobody" 2>&1) && falha "stop sem permissão terminou bem: $saida"
  grep -qF "sem permissão para encerrar o processo $alheio (do usuário root)" <<<"$saida" ||
    falha "stop sem permissão: $saida"
  [ -n "$(sessao "$alheio")" ] || falha "o servidor de root parou"
  [ "$(cat "$tmp/de_nobody/pid")" = "$alheio" ] || falha "stop sem permissão removeu o arquivo pid"
else
  echo "ignorado: o stop sem permissão precisa de root, setpriv e nobody"
fi
echo ok
