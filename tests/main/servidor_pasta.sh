#!/usr/bin/env bash
# servidor_pasta.sh SOURCE_DIR
# scripts/firebird_server.sh and what it leaves in its folder, started under umask 022: the
# SYSDBA password file is never wider than 0600 (a stand-in for chmod notes the mode of every
# file narrowed after it was written) and nothing in the folder is open to other users; the
# password logs in as SYSDBA; stop removes the password file and the security database, and
# keeps them with --keep; a folder other users can write is refused, with nothing made in it, and
# so is one inside a folder others may write without the sticky bit (start and stop).
set -euo pipefail
src=$1
script=$src/scripts/firebird_server.sh
tmp=$(cd "$(mktemp -d)" && pwd -P)
pasta=$tmp/fb
limpa() {
  # (and a server wrongly started under the open folder below)
  for p in "$pasta" "$tmp/publica/fb" "$tmp/publica/nova/fb"; do
    [ ! -d "$p" ] || bash "$script" stop "$p" >/dev/null 2>&1 || true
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
! kill -0 "$pid" 2>/dev/null || falha "servidor ainda rodando após stop"
[ -f "$pasta/sysdba" ] && [ -f "$pasta/security3.fdb" ] || falha "stop --keep removeu os arquivos"
bash "$script" stop "$pasta" || falha "stop falhou"
[ ! -e "$pasta/sysdba" ] && [ ! -e "$pasta/security3.fdb" ] || falha "stop deixou a senha ou a base de segurança"
saida=$(inicia) || falha "servidor não reiniciado: $saida"
read -r porta pid <<<"$saida"
bash "$script" stop "$pasta" || falha "stop falhou"
! kill -0 "$pid" 2>/dev/null || falha "servidor ainda rodando após stop"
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
echo ok
