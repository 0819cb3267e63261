#!/usr/bin/env bash
# servidor.sh GERAR_DRIVER PROGRAM SOURCE_DIR EXERCISE.FDB CHART.FDB EXERCISE2024.FDB EXERCISE1999.FDB
# Server mode against a private Firebird server (tests/support/servidor_firebird.sh): the demo
# month of each exercise (2025, 2024, 1999) gives through the server the files, messages and
# findings of the embedded run; the desktop folder holds only the settings and the revenue
# table (its exercise folder is made by the first run). A port after a colon in Servidor
# reaches the same server; a server folder spelt voverer_8 names in its box the chart of
# accounts' path that was looked for. Then two desktops start the real
# program together on the served 2025 database with 300 unnumbered contract amendments: both
# pass the start-up checks and stay up, and the amendments are numbered 1 to 300 in date order.
set -euo pipefail
driver=$1
prog=$2
src=$3
copias=("${@:4}")
tmp=$(cd "$(mktemp -d)" && pwd -P)
source "$src/tests/support/servidor_firebird.sh"
source "$src/tests/support/wait.sh"
pids=()
limpa() {
  local rc=$?
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
  servidor_firebird_para || rc=1
  rm -rf "$tmp"
  exit "$rc"
}
trap limpa EXIT
export FIREBIRD_LOCK=$tmp/lock FIREBIRD_TMP=$tmp/lock XDG_RUNTIME_DIR=$tmp/run
mkdir -p "$FIREBIRD_LOCK" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
falha() { echo "$*"; exit 1; }
isql=$(command -v isql-fb || command -v isql)
usuario=${VAZERAV_DB_USER:-REVIZEDIVU8}
senha=${VAZERAV_DB_PASSWORD:-lurn}

# year, entity, month of each exercise's demo month
casos=("2025 20 01" "2024 20 01" "1999 19 01")

# Ano=YEAR in the settings file $1 (CR LF lines)
mudaAno() {
  sed -i "s/^Ano=[0-9]*\r\$/Ano=$2\r/" "$1"
  grep -q "^Ano=$2"$'\r$' "$1" || falha "Ano=$2 não gravado em $1"
}

# the embedded runs, on the demo folder
demo=$tmp/demo
bash "$src/scripts/make_demo.sh" "$demo" "${copias[@]}" >/dev/null
for caso in "${casos[@]}"; do
  read -r ano ent mes <<<"$caso"
  mudaAno "$demo/VOVERER.INI" "$ano"
  mkdir -p "$tmp/local/$ano"
  QT_QPA_PLATFORM=offscreen "$driver" "$demo" "$ent" "$mes" "$tmp/local/$ano/" >"$tmp/local_$ano.txt" 2>&1 &&
    rc=0 || rc=$?
  [ "$rc" -eq 0 ] || falha "execução local de $ano terminou com $rc: $(cat "$tmp/local_$ano.txt")"
  cp "$demo/LOG_ERROS.XML" "$tmp/local_$ano.log.xml"
done

# the databases go to the server's folder (never opened embedded while served); a desktop
# folder holds the settings file and the revenue table only
servidor=$tmp/servidor
mkdir -p "$servidor"
mv "$demo/VOVERER_8" "$servidor/VOVERER_8"
servidor_firebird_inicia "$src" "$tmp/fb"
mesa() {
  local pasta=$1
  mkdir -p "$pasta/VOVERER_8/TABDEF"
  cp "$servidor/VOVERER_8/TABDEF/AM_RECEITAS_2015.xml" "$pasta/VOVERER_8/TABDEF/"
  printf '[VOVERER]\r\nAno=2025\r\nServidor=localhost/%s\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=%s/VOVERER_8/\r\nDiretorio_Servidor=%s/VOVERER_8/\r\nTERMINAL_SERVICES=N\r\n\r\n[ZUZODIDE2013]\r\nBLOCO_NOTAS=xdg-open\r\n' \
    "$SERVIDOR_PORTA" "$servidor" "$pasta" > "$pasta/VOVERER.INI"
}
mesa "$tmp/mesa1"

for caso in "${casos[@]}"; do
  read -r ano ent mes <<<"$caso"
  mudaAno "$tmp/mesa1/VOVERER.INI" "$ano"
  [ ! -e "$tmp/mesa1/VOVERER_8/ARQ$ano" ] || falha "ARQ$ano já existe na pasta da estação"
  mkdir -p "$tmp/remoto/$ano"
  QT_QPA_PLATFORM=offscreen "$driver" "$tmp/mesa1" "$ent" "$mes" "$tmp/remoto/$ano/" >"$tmp/remoto_$ano.txt" 2>&1 &&
    rc=0 || rc=$?
  [ "$rc" -eq 0 ] || falha "execução pelo servidor de $ano terminou com $rc: $(cat "$tmp/remoto_$ano.txt")"
  # the same facts (window, messages, findings, files and their sizes) and the same bytes
  diff "$tmp/local_$ano.txt" "$tmp/remoto_$ano.txt" || falha "$ano: a execução pelo servidor difere da local"
  diff -r "$tmp/local/$ano" "$tmp/remoto/$ano" || falha "$ano: arquivos diferentes pelo servidor"
  [ -n "$(ls "$tmp/remoto/$ano")" ] || falha "$ano: nenhum arquivo gerado"
  # the findings saved, but for the moment each was found
  achados() { sed -E 's/ (DATA|HORA)="[^"]*"//g' "$1" | tr '>' '\n'; }
  diff <(achados "$tmp/local_$ano.log.xml") <(achados "$tmp/mesa1/LOG_ERROS.XML") ||
    falha "$ano: achados diferentes pelo servidor"
  [ -f "$tmp/mesa1/VOVERER_8/ARQ$ano/DIDAVIVOZIZU.INI" ] || falha "$ano: DIDAVIVOZIZU.INI não gravado na estação"
done

# a first connection that fails: one Portuguese box with the server, the path and the reason
livre=$((SERVIDOR_PORTA + 1))
while ss -Hltn "sport = :$livre" | grep -q .; do livre=$((livre + 1)); done
falhas=(
  "Servidor=localhost/$livre|localhost/$livre|o servidor não respondeu"
  "Caminho_Base_Dados=$tmp/outro/VOVERER_8/|localhost/$SERVIDOR_PORTA|não foi encontrado ou não pôde ser aberto"
  "Senha_Banco=outra-senha|localhost/$SERVIDOR_PORTA|recusou o usuário ou a senha"
)
for f in "${falhas[@]}"; do
  IFS='|' read -r chave servidor_esperado motivo <<<"$f"
  rm -rf "$tmp/falha"
  mesa "$tmp/falha"
  nome=${chave%%=*}
  awk -v nome="$nome" -v linha="$chave" '
    $0 ~ "^" nome "=" { next }
    { print }
    /^\[VOVERER\]/ { print linha "\r" }' "$tmp/falha/VOVERER.INI" > "$tmp/falha/ini"
  mv "$tmp/falha/ini" "$tmp/falha/VOVERER.INI"
  grep -qF "$chave"$'\r' "$tmp/falha/VOVERER.INI" || falha "$chave não gravado"
  saida=$(QT_QPA_PLATFORM=offscreen "$driver" "$tmp/falha" 20 01 "$tmp/falha/" 2>&1) && rc=0 || rc=$?
  [ "$rc" -eq 1 ] || falha "$chave: gerar_driver terminou com $rc: $saida"
  [ "$(grep -c '^mensagem: ' <<<"$saida")" -eq 1 ] || falha "$chave: mais de uma caixa: $saida"
  grep -qF "mensagem: Não foi possível conectar à base de dados do exercício." <<<"$saida" || falha "$chave: $saida"
  grep -qF "Servidor: $servidor_esperado " <<<"$saida" || falha "$chave: servidor não citado: $saida"
  grep -qF "VOVERER_8/ARQ2025/VOVERER2025.FDB" <<<"$saida" || falha "$chave: caminho não citado: $saida"
  grep -qF "$motivo" <<<"$saida" || falha "$chave: motivo errado: $saida"
done

# the port after a colon (a common slip for host/port) reaches the same server
rm -rf "$tmp/dois_pontos"
mesa "$tmp/dois_pontos"
sed -i "s|^Servidor=localhost/$SERVIDOR_PORTA\r\$|Servidor=localhost:$SERVIDOR_PORTA\r|" "$tmp/dois_pontos/VOVERER.INI"
grep -qF "Servidor=localhost:$SERVIDOR_PORTA"$'\r' "$tmp/dois_pontos/VOVERER.INI" || falha "Servidor com dois pontos não gravado"
mkdir -p "$tmp/dois_pontos/saida"
saida=$(QT_QPA_PLATFORM=offscreen "$driver" "$tmp/dois_pontos" 20 01 "$tmp/dois_pontos/saida/" 2>&1) && rc=0 || rc=$?
[ "$rc" -eq 0 ] || falha "Servidor=localhost:$SERVIDOR_PORTA: gerar_driver terminou com $rc: $saida"
[ -n "$(ls "$tmp/dois_pontos/saida")" ] || falha "Servidor=localhost:$SERVIDOR_PORTA: nenhum arquivo gerado"

# the server's folder spelt voverer_8: the exercise is found as written, the chart of accounts
# is looked for under VOVERER_8 and the box names that path
minusc=$tmp/minusc/voverer_8
mkdir -p "$minusc"
ln -s "$servidor/VOVERER_8/ARQ2025" "$minusc/ARQ2025"
rm -rf "$tmp/minusc_mesa"
mesa "$tmp/minusc_mesa"
sed -i "s|^Caminho_Base_Dados=.*\r\$|Caminho_Base_Dados=$minusc/\r|" "$tmp/minusc_mesa/VOVERER.INI"
grep -qF "Caminho_Base_Dados=$minusc/"$'\r' "$tmp/minusc_mesa/VOVERER.INI" || falha "voverer_8 não gravado"
saida=$(QT_QPA_PLATFORM=offscreen "$driver" "$tmp/minusc_mesa" 20 01 "$tmp/minusc_mesa/" 2>&1) && rc=0 || rc=$?
[ "$rc" -eq 1 ] || falha "voverer_8: gerar_driver terminou com $rc: $saida"
[ "$(grep -c '^mensagem: ' <<<"$saida")" -eq 1 ] || falha "voverer_8: mais de uma caixa: $saida"
grep -qF "mensagem: Base de Dados com o plano de contas TCE/AM não encontrada TCE_PCASP.FDB!!!" <<<"$saida" ||
  falha "voverer_8: $saida"
grep -qF "Caminho procurado: localhost/$SERVIDOR_PORTA:$tmp/minusc/VOVERER_8/TABDEF/TCE_PCASP.FDB " <<<"$saida" ||
  falha "voverer_8: caminho não citado: $saida"

# two desktops start together on 300 unnumbered amendments of one contract and term
banco=localhost/$SERVIDOR_PORTA:$servidor/VOVERER_8/ARQ2025/VOVERER2025.FDB
consulta() {
  printf 'SET HEADING OFF;\n%s\n' "$1" > "$tmp/consulta.sql"
  "$isql" -q -b -user "$usuario" -password "$senha" -i "$tmp/consulta.sql" "$banco" | tr -d ' \r' | grep -v '^$'
}
cat > "$tmp/aditivos.sql" <<'SQL'
SET TERM ^;
EXECUTE BLOCK AS
  DECLARE I INTEGER = 0;
BEGIN
  WHILE (I < 300) DO
  BEGIN
    INSERT INTO CONTRATOSADITAMENTO (PK_CONTRATOSADITAMENTO, CONTRATO, TERMO, DTLAN, SEQ_TERMO)
      VALUES (900000 + :I, 'C-900', 'T1', DATEADD(:I DAY TO DATE '2025-01-01'), NULL);
    I = I + 1;
  END
END^
SET TERM ;^
COMMIT;
SQL
"$isql" -q -b -user "$usuario" -password "$senha" -i "$tmp/aditivos.sql" "$banco" || falha "aditivos não inseridos"
mesa "$tmp/mesa2"
for m in mesa1 mesa2; do
  mudaAno "$tmp/$m/VOVERER.INI" 2025
  cp "$prog" "$tmp/$m/VAZERAV2018"
done
for m in mesa1 mesa2; do
  (cd "$tmp/$m" && exec env QT_QPA_PLATFORM=offscreen ./VAZERAV2018 >"$tmp/$m.log" 2>&1) &
  pids+=($!)
done
# both desktops attach and one of them numbers the amendments; a desktop that ends fails the
# test at once
vivas() {
  for i in 0 1; do
    running "${pids[$i]}" || falha "a estação $((i + 1)) terminou sozinha: $(cat "$tmp/mesa$((i + 1)).log")"
  done
}
numerados=
conexoes=
prontas() {
  vivas
  numerados=$(consulta "SELECT COUNT(*) FROM CONTRATOSADITAMENTO WHERE CONTRATO = 'C-900' AND SEQ_TERMO IS NOT NULL;")
  conexoes=$(consulta "SELECT COUNT(*) FROM MON\$ATTACHMENTS WHERE MON\$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON\$REMOTE_PROCESS CONTAINING 'VAZERAV2018';")
  [ "$numerados" = 300 ] && [ "${conexoes:-0}" -ge 2 ]
}
wait_until 180 prontas || falha "em 180 s: aditivos numerados: $numerados de 300; conexões das estações: $conexoes"
# the other may wait on the rows for the lock timeout (5 s): both stay up through it, connected
sleep 7
prontas || falha "depois da espera pelas linhas: aditivos numerados: $numerados de 300; conexões das estações: $conexoes"
certos=$(consulta "SELECT COUNT(*) FROM CONTRATOSADITAMENTO WHERE CONTRATO = 'C-900' AND SEQ_TERMO = DATEDIFF(DAY FROM DATE '2025-01-01' TO DTLAN) + 1;")
maximo=$(consulta "SELECT MAX(SEQ_TERMO) FROM CONTRATOSADITAMENTO WHERE CONTRATO = 'C-900';")
[ "$certos" = 300 ] && [ "$maximo" = 300 ] ||
  falha "numeração errada: $certos de 300 na ordem das datas, máximo $maximo"
for i in 0 1; do
  kill -TERM "${pids[$i]}"
done
for i in 0 1; do
  wait_until 60 ended "${pids[$i]}" || falha "SIGTERM não encerrou a estação $((i + 1)) em 60 s"
  wait "${pids[$i]}" && rc=0 || rc=$?
  [ "$rc" -eq 0 ] || falha "a estação $((i + 1)) saiu com $rc: $(cat "$tmp/mesa$((i + 1)).log")"
done
pids=()
echo ok
