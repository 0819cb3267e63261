#!/usr/bin/env bash
# pasta_compartilhada.sh GERAR_DRIVER SOURCE_DIR EXERCISE.FDB CHART.FDB EXERCISE2024.FDB EXERCISE1999.FDB
# One demo folder, program and databases, for two users of one computer, in a common group
# (gid 4243) with set-group-ID folders: a colleague (uid 4242) runs a month first under umask
# 022, so the run's files are hers and 0644; the second user (nobody) is refused before
# anything is written, with the file, its owner and what the folder needs; once the files are
# group-writable and both work under umask 002, each replaces the other's files, which keep the
# group and stay group-writable. An output folder with the sticky bit that holds a colleague's
# remittance file refuses the run too, before any file; so does the user's own remittance file
# protected against writing, with the chmod that frees it and no advice for a group. A viewer
# that BLOCO_NOTAS names in the group's VOVERER.INI (twice, the second time in lower case and
# with blanks) is not started by the second user's double click, and the box gives the way out,
# the user's own copy of the settings file (TERMINAL_SERVICES=S): made without any line of the
# group's BLOCO_NOTAS, its double click says where to set the viewer, in the very file the
# program made; set there, the viewer gets the file. Root only (exit code 77, skipped, otherwise).
set -euo pipefail
driver=$1
src=$2
source "$src/tests/support/wait.sh"
ignora() { echo "ignorado: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || ignora "só root dá pastas a outros usuários"
command -v setpriv >/dev/null 2>&1 || ignora "sem setpriv (util-linux) para trocar de usuário"
colega=4242
comum=4243
nobody=$(id -u nobody 2>/dev/null) || ignora "não há o usuário nobody"
setpriv --reuid="$colega" --regid="$comum" --clear-groups true 2>/dev/null || ignora "setpriv não troca de usuário aqui"

tmp=$(cd "$(mktemp -d)" && pwd -P)
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
falha() { echo "$*"; exit 1; }

(cd "$tmp" && bash "$src/scripts/make_demo.sh" demo "$3" "$4" "$5" "$6" >/dev/null)
cp "$driver" "$tmp/gerar_driver"
demo=$tmp/demo
ini=$demo/VOVERER_8/ARQ2025/DIDAVIVOZIZU.INI
log=$demo/LOG_ERROS.XML
rm -f "$ini" "$log"
mkdir -p "$tmp/casa-colega" "$tmp/casa-nobody" "$tmp/saida-colega" "$tmp/saida-nobody"
chown "$colega:$comum" "$tmp/casa-colega" "$tmp/saida-colega"
chown "$nobody:$comum" "$tmp/casa-nobody" "$tmp/saida-nobody"
# the administrator's part: a common group, group write, set-group-ID folders
chown -R "$colega:$comum" "$demo"
chmod -R g+rwX "$demo"
find "$demo" -type d -exec chmod g+s {} +

# a build with the sanitizers: their options reach the users' runs too, with a copy of a
# suppressions file they name that the users can read
sanitizadores=()
for v in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
  valor=${!v:-}
  [ -n "$valor" ] || continue
  if [[ $valor =~ (^|:)suppressions=([^:]+) ]]; then
    cp "${BASH_REMATCH[2]}" "$tmp/$v.supp"
    chmod 644 "$tmp/$v.supp"
    valor=${valor/"suppressions=${BASH_REMATCH[2]}"/"suppressions=$tmp/$v.supp"}
  fi
  sanitizadores+=("$v=$valor")
done

# roda USER UMASK [--abre]: one month of the demo as that user, in the common group
roda() {
  local quem=$1 mascara=$2 uid
  shift 2
  [ "$quem" = colega ] && uid=$colega || uid=$nobody
  setpriv --reuid="$uid" --regid="$comum" --groups="$comum" \
    env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$tmp/casa-$quem" TMPDIR="$tmp/casa-$quem" \
    QT_QPA_PLATFORM=offscreen "${sanitizadores[@]}" \
    sh -c 'umask "$1" && shift && exec "$@"' sh "$mascara" \
    "$tmp/gerar_driver" "$demo" 20 01 "$tmp/saida-$quem" "$@" 2>"$tmp/erro-$quem.log"
}
estado() { stat -c '%u:%g %a' -- "$1"; }

# the colleague first, under umask 022
saida=$(roda colega 022) || falha "a colega não gerou: $saida $(cat "$tmp/erro-colega.log")"
[ -s "$tmp/saida-colega/empenho.json" ] || falha "a colega não gerou empenho.json: $saida"
[ "$(estado "$ini")" = "$colega:$comum 644" ] || falha "DIDAVIVOZIZU.INI da colega: $(estado "$ini")"
[ "$(estado "$log")" = "$colega:$comum 644" ] || falha "LOG_ERROS.XML da colega: $(estado "$log")"

# the second user: refused with each file (in one box), its owner and what the folder needs;
# nothing written
cp -p "$ini" "$tmp/ini.antes"
cp -p "$log" "$tmp/log.antes"
saida=$(roda nobody 022) && falha "o segundo usuário gerou sobre os arquivos da colega: $saida"
mensagem=$(grep '^mensagem: ' <<<"$saida") || falha "sem mensagem: $saida $(cat "$tmp/erro-nobody.log")"
[ "$(grep -c '^mensagem: ' <<<"$saida")" -eq 1 ] || falha "mais de uma mensagem: $saida"
for parte in "\"$ini\"" "\"$log\"" "do usuário $colega" "permissões 0644" "o usuário nobody" "Nada foi gerado." \
             "grupo comum" "set-group-ID" "chmod 2775" "umask 002"; do
  grep -qF -- "$parte" <<<"$mensagem" || falha "a recusa não diz \"$parte\": $mensagem"
done
cmp -s "$ini" "$tmp/ini.antes" && [ "$(estado "$ini")" = "$colega:$comum 644" ] ||
  falha "DIDAVIVOZIZU.INI mudou: $(estado "$ini")"
cmp -s "$log" "$tmp/log.antes" && [ "$(estado "$log")" = "$colega:$comum 644" ] ||
  falha "LOG_ERROS.XML mudou: $(estado "$log")"
[ -z "$(ls -A "$tmp/saida-nobody")" ] || falha "arquivos gerados: $(ls -A "$tmp/saida-nobody")"

# the files made group-writable, both users under umask 002: each replaces the other's
chmod g+w "$ini" "$log"
for quem in nobody colega; do
  saida=$(roda "$quem" 002) || falha "$quem não gerou com umask 002: $saida $(cat "$tmp/erro-$quem.log")"
  [ -s "$tmp/saida-$quem/empenho.json" ] || falha "$quem não gerou empenho.json: $saida"
  [ "$quem" = colega ] && uid=$colega || uid=$nobody
  for f in "$ini" "$log"; do
    [ "$(estado "$f")" = "$uid:$comum 664" ] || falha "$f depois de $quem: $(estado "$f")"
  done
done

# BLOCO_NOTAS in the group's VOVERER.INI, the colleague's file: the second user's double click
# starts nothing, and the box names the file, its owner and the way out
conf=$demo/VOVERER.INI
cat >"$tmp/visualizador" <<'FIM'
#!/bin/sh
# the file it was given, under its final name only once written whole
printf '%s\n' "$1" >"$HOME/aberto.novo" && mv "$HOME/aberto.novo" "$HOME/aberto"
FIM
chmod 755 "$tmp/visualizador"
sed -i "s#^BLOCO_NOTAS=.*#BLOCO_NOTAS=$tmp/visualizador\r\n bloco_notas = $tmp/visualizador\r#" "$conf"
chown "$colega:$comum" "$conf" && chmod 664 "$conf"
saida=$(roda nobody 002 --abre) || falha "nobody não gerou: $saida $(cat "$tmp/erro-nobody.log")"
caixa=$(grep '^visualizador: ' <<<"$saida") || falha "o duplo clique não disse nada: $saida"
for parte in "O programa \"$tmp/visualizador\"" "não foi iniciado" "\"$conf\" (dono $colega, grupo $comum, modo 0664)" \
             "ele pertence ao usuário $colega" "gerenciador de arquivos" "com TERMINAL_SERVICES=S"; do
  grep -qF -- "$parte" <<<"$caixa" || falha "a caixa não diz \"$parte\": $caixa"
done
[ ! -e "$tmp/casa-nobody/aberto" ] || falha "o visualizador rodou: $(cat "$tmp/casa-nobody/aberto")"
# the way out: a copy of the user's own, made without the group's BLOCO_NOTAS (a double click
# starts nothing, and a box says where to set the viewer: in that copy), where the user sets it:
# the viewer gets the file
sed -i 's#^TERMINAL_SERVICES=N#TERMINAL_SERVICES=S#' "$conf"
chown "$colega:$comum" "$conf" && chmod 664 "$conf"
saida=$(roda nobody 002 --abre) || falha "nobody não gerou com a cópia própria: $saida $(cat "$tmp/erro-nobody.log")"
# one copy, the group's file less its BLOCO_NOTAS lines, byte for byte
copias=$(find "$tmp/casa-nobody/.local/share/Dezadozo/VOVERER_8" -maxdepth 1 -iname VOVERER.INI 2>/dev/null)
copia=$tmp/casa-nobody/.local/share/Dezadozo/VOVERER_8/Voverer.ini
[ "$copias" = "$copia" ] && [ -f "$copia" ] || falha "sem a cópia própria, ou mais de uma: $copias $saida"
! grep -qi BLOCO_NOTAS "$copia" || falha "a cópia levou o BLOCO_NOTAS do grupo: $(cat "$copia")"
cmp -s "$copia" <(grep -vi '^ *bloco_notas *=' "$conf") || falha "a cópia não é a do grupo sem o BLOCO_NOTAS: $(cat -A "$copia")"
[ "$(estado "$copia")" = "$nobody:$comum 600" ] || falha "a cópia própria: $(estado "$copia")"
caixa=$(grep '^visualizador: ' <<<"$saida") || falha "o duplo clique com a cópia sem BLOCO_NOTAS não disse nada: $saida"
for parte in "Nenhum programa está indicado" "BLOCO_NOTAS da seção [ZUZODIDE2013]" "\"$copia\""; do
  grep -qF -- "$parte" <<<"$caixa" || falha "a caixa não diz \"$parte\": $caixa"
done
[ ! -e "$tmp/casa-nobody/aberto" ] || falha "o visualizador rodou: $(cat "$tmp/casa-nobody/aberto")"
printf 'BLOCO_NOTAS=%s\r\n' "$tmp/visualizador" >>"$copia"
saida=$(roda nobody 002 --abre) || falha "nobody não gerou: $saida $(cat "$tmp/erro-nobody.log")"
! grep -q '^visualizador: ' <<<"$saida" || falha "caixa com o BLOCO_NOTAS da cópia própria: $saida"
wait_until 60 test -s "$tmp/casa-nobody/aberto" || falha "o visualizador não rodou com a cópia própria"
grep -q "^$tmp/saida-nobody/[^/]*\.json\$" "$tmp/casa-nobody/aberto" ||
  falha "o visualizador recebeu: $(cat "$tmp/casa-nobody/aberto")"
sed -i 's#^TERMINAL_SERVICES=S#TERMINAL_SERVICES=N#' "$conf"
chown "$colega:$comum" "$conf" && chmod 664 "$conf"

# an output folder with the sticky bit, root's as /tmp, holding the colleague's empenho.json:
# refused before any file, with the reason
find "$tmp/saida-nobody" -mindepth 1 -delete
chown root:root "$tmp/saida-nobody"
chmod 1777 "$tmp/saida-nobody"
cp "$tmp/saida-colega/empenho.json" "$tmp/saida-nobody/empenho.json"
chown "$colega:$comum" "$tmp/saida-nobody/empenho.json"
chmod 666 "$tmp/saida-nobody/empenho.json"
saida=$(roda nobody 002) && falha "gerou sobre o arquivo da colega numa pasta com o sticky bit: $saida"
mensagem=$(grep '^mensagem: ' <<<"$saida") || falha "sem mensagem: $saida $(cat "$tmp/erro-nobody.log")"
for parte in "\"$tmp/saida-nobody/empenho.json\"" "do usuário $colega" "sticky bit" "Nada foi gerado."; do
  grep -qF -- "$parte" <<<"$mensagem" || falha "a recusa não diz \"$parte\": $mensagem"
done
[ "$(ls -A "$tmp/saida-nobody")" = empenho.json ] || falha "arquivos gerados: $(ls -A "$tmp/saida-nobody")"
cmp -s "$tmp/saida-nobody/empenho.json" "$tmp/saida-colega/empenho.json" || falha "empenho.json da colega mudou"

# the user's own empenho.json, 0444, in the user's own output folder: refused, and the box says
# the file is protected and how the user frees it, with no advice for several users
find "$tmp/saida-nobody" -mindepth 1 -delete
chown "$nobody:$comum" "$tmp/saida-nobody"
chmod 755 "$tmp/saida-nobody"
cp "$tmp/saida-colega/empenho.json" "$tmp/saida-nobody/empenho.json"
chown "$nobody:$comum" "$tmp/saida-nobody/empenho.json"
chmod 444 "$tmp/saida-nobody/empenho.json"
saida=$(roda nobody 002) && falha "gerou sobre o arquivo protegido contra gravação: $saida"
mensagem=$(grep '^mensagem: ' <<<"$saida") || falha "sem mensagem: $saida $(cat "$tmp/erro-nobody.log")"
for parte in "\"$tmp/saida-nobody/empenho.json\"" "protegido contra gravação" \
             "chmod u+w \"$tmp/saida-nobody/empenho.json\" ou apague-o" "Nada foi gerado."; do
  grep -qF -- "$parte" <<<"$mensagem" || falha "a recusa não diz \"$parte\": $mensagem"
done
! grep -qF -- "umask 002" <<<"$mensagem" || falha "conselho de grupo para o arquivo do próprio usuário: $mensagem"
[ "$(ls -A "$tmp/saida-nobody")" = empenho.json ] || falha "arquivos gerados: $(ls -A "$tmp/saida-nobody")"
[ "$(estado "$tmp/saida-nobody/empenho.json")" = "$nobody:$comum 444" ] || falha "empenho.json mudou"
echo ok
