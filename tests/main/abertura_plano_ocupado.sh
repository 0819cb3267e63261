#!/usr/bin/env bash
# abertura_plano_ocupado.sh GERAR_DRIVER SOURCE_DIR EXERCISE.FDB CHART.FDB
# Two desktops on one served database (a private Firebird server,
# tests/support/servidor_firebird.sh): while another user holds a chart-of-accounts row whose
# court code is blank, the generation window's opening cannot turn it into NULL, warns, and the
# run goes on. gerar_driver prints that warning as an "abertura:" line, apart from the run's
# "mensagem:" lines.
set -euo pipefail
driver=$1
src=$2
exercicio=$3
plano=$4
tmp=$(cd "$(mktemp -d)" && pwd -P)
source "$src/tests/support/servidor_firebird.sh"
segura_pid=
limpa() {
  local rc=$?
  [ -z "$segura_pid" ] || { kill -KILL "$segura_pid" && wait "$segura_pid"; } 2>/dev/null || true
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

# the served databases, with a blank court code, made embedded before the server starts
servidor=$tmp/servidor/VOVERER_8
banco=$servidor/ARQ2025/VOVERER2025.FDB
mkdir -p "$servidor/ARQ2025" "$servidor/TABDEF"
cp "$exercicio" "$banco"
cp "$plano" "$servidor/TABDEF/TCE_PCASP.FDB"
"$isql" -q -user "$usuario" "$banco" <<<"INSERT INTO CONPLA_TCE (BALCO, CODIGO_TCE) VALUES ('9.9.9', ''); COMMIT;" ||
  falha "linha do plano não inserida"
servidor_firebird_inicia "$src" "$tmp/fb"

# the desktop: its settings alone
mesa=$tmp/mesa
mkdir -p "$mesa/VOVERER_8" "$tmp/saida"
printf '[VOVERER]\r\nAno=2025\r\nServidor=localhost/%s\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=%s/\r\nDiretorio_Servidor=%s/VOVERER_8/\r\nTERMINAL_SERVICES=N\r\n' \
  "$SERVIDOR_PORTA" "$servidor" "$mesa" >"$mesa/VOVERER.INI"

# the other user: an open transaction that changed the row (line-buffered, to see it done)
coproc SEGURA { stdbuf -oL "$isql" -q -user "$usuario" -password "$senha" "localhost/$SERVIDOR_PORTA:$banco" 2>&1; }
segura_pid=$SEGURA_PID
printf "UPDATE CONPLA_TCE SET CODIGO_TCE = CODIGO_TCE WHERE BALCO = '9.9.9';\nSELECT 'SEGURANDO' FROM RDB\$DATABASE;\n" \
  >&"${SEGURA[1]}"
segurando=
while read -r -t 60 linha <&"${SEGURA[0]}"; do
  if [ "$linha" = SEGURANDO ]; then segurando=1; break; fi
done
[ -n "$segurando" ] || falha "o outro usuário não alterou a linha do plano"

saida=$(QT_QPA_PLATFORM=offscreen "$driver" "$mesa" 1 05 "$tmp/saida/" 2>&1) || true
aviso="Os códigos do TCE em branco do plano de contas não foram atualizados: outro usuário está alterando o plano de contas neste momento."
grep -qxF "abertura: $aviso Eles serão atualizados na próxima abertura desta janela." <<<"$saida" ||
  falha "o aviso da abertura não foi impresso: $saida"
! grep -qF "mensagem: $aviso" <<<"$saida" || falha "o aviso da abertura entre as mensagens da geração: $saida"
# the run went on to its closing message
grep -q '^mensagem: \(Existem Arquivos Gerados com Erro!\|Arquivos Gerados com Sucesso!\)' <<<"$saida" ||
  falha "a geração não chegou ao fim: $saida"
# the other user gives up its change
printf 'ROLLBACK;\nQUIT;\n' >&"${SEGURA[1]}"
wait "$segura_pid" || true
segura_pid=
echo "ok"
