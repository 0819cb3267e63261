#!/usr/bin/env bash
# inicio_programa.sh PROGRAM SOURCE_DIR EXERCISE.FDB CHART.FDB EXERCISE2024.FDB
# Starts the program on a fresh demo folder (made with copies of the build's demo databases)
# without a display, from a working folder that is not the program's, checks that it is still
# running (main window up, no start-up check ended it) with the exercise's database open, and
# that SIGTERM ends it cleanly; then the same with Ano=2024 (the 2024 database). The demo
# folder is named relatively, as scripts/run.sh names it, and an older demo folder with
# relative paths is mended by running the script again.
set -euo pipefail
prog=$1
src=$2
source "$src/tests/support/wait.sh"
tmp=$(cd "$(mktemp -d)" && pwd -P)
trap 'rm -rf "$tmp"' EXIT
export FIREBIRD_LOCK=$tmp/lock FIREBIRD_TMP=$tmp/lock XDG_RUNTIME_DIR=$tmp/run
mkdir -p "$FIREBIRD_LOCK" "$XDG_RUNTIME_DIR" "$tmp/outra"
chmod 700 "$XDG_RUNTIME_DIR"
ini=$tmp/demo/VOVERER.INI
caminhosAbsolutos() {
  for chave in Caminho_Base_Dados Diretorio_Servidor; do
    grep -qxF "$chave=$tmp/demo/VOVERER_8/"$'\r' "$ini" || { echo "$1: $chave não é absoluto:"; cat "$ini"; exit 1; }
  done
}
(cd "$tmp" && bash "$src/scripts/make_demo.sh" demo "$3" "$4" "$5" >/dev/null)
caminhosAbsolutos "pasta nova"
# a demo folder made before: relative paths, mended when the script runs again
sed -i "s#=$tmp/demo/VOVERER_8/#=demo/VOVERER_8/#" "$ini"
grep -qxF "Caminho_Base_Dados=demo/VOVERER_8/"$'\r' "$ini"
(cd "$tmp" && bash "$src/scripts/make_demo.sh" demo >/dev/null)
caminhosAbsolutos "pasta antiga"
grep -qxF "BLOCO_NOTAS=xdg-open"$'\r' "$ini" || { echo "VOVERER.INI alterado além dos caminhos"; exit 1; }

cp "$prog" "$tmp/demo/VAZERAV2018"
# whether program $1 holds file $2 open; the test fails at once when the program has ended
abriu() {
  if ! running "$1"; then
    wait "$1" && rc=0 || rc=$?
    echo "o programa terminou sozinho (código $rc):"; cat "$tmp/saida.log"
    exit 1
  fi
  ls -l "/proc/$1/fd" 2>/dev/null | grep -qF "$2"
}
cd "$tmp/outra"
for ano in 2025 2024; do
  sed -i "s/^Ano=[0-9]*\r\$/Ano=$ano\r/" "$ini"
  grep -q "^Ano=$ano"$'\r$' "$ini" || { echo "Ano=$ano não gravado"; exit 1; }
  QT_QPA_PLATFORM=offscreen "$tmp/demo/VAZERAV2018" >"$tmp/saida.log" 2>&1 &
  pid=$!
  # the embedded engine holds the exercise's database open in the program's own process
  banco=$tmp/demo/VOVERER_8/ARQ$ano/VOVERER$ano.FDB
  if ! wait_until 120 abriu "$pid" "$banco"; then
    echo "o banco $banco não foi aberto em 120 s:"; cat "$tmp/saida.log"
    kill -KILL "$pid"
    exit 1
  fi
  # and the program stays up past its start-up checks
  sleep 3
  abriu "$pid" "$banco" || { echo "o banco $banco foi fechado:"; cat "$tmp/saida.log"; kill -KILL "$pid"; exit 1; }
  if ! end_process "$pid"; then
    echo "SIGTERM não encerrou o programa em 60 s"
    kill -KILL "$pid"
    exit 1
  fi
  wait "$pid" && rc=0 || rc=$?
  [ "$rc" -eq 0 ] || { echo "código de saída $rc"; cat "$tmp/saida.log"; exit 1; }
  # nothing is written at exit: no error log, settings untouched
  [ ! -e "$tmp/demo/LOG_ERROS.XML" ] && [ ! -e LOG_ERROS.XML ] || { echo "LOG_ERROS.XML criado"; exit 1; }
done
echo ok
