#!/usr/bin/env bash
# demo_anexo15.sh BUILD_DIR ANEXO15_DRIVER SOURCE_DIR EXERCISE.FDB CHART.FDB EXERCISE2024.FDB EXERCISE1999.FDB
# The demo program folder made by scripts/run.sh's own script (make_demo_program.sh, from the
# build folder, on copies of the build's demo databases): the program and its Anexo XV module
# are the build's, and "Anexo XV" there fills the demo workbook "Anexo XV 2025.xls" through the
# module of that folder (a copy of anexo15_driver beside the program stands in for it).
set -euo pipefail
build=$1
driver=$2
src=$3
tmp=$(cd "$(mktemp -d)" && pwd -P)
trap 'rm -rf "$tmp"' EXIT
# (the office's runtime makes the configuration folder when it is missing: the test's own)
export FIREBIRD_LOCK=$tmp/lock FIREBIRD_TMP=$tmp/lock XDG_RUNTIME_DIR=$tmp/run XDG_CONFIG_HOME=$tmp/config
mkdir -p "$FIREBIRD_LOCK" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
falha() { echo "$*"; exit 1; }

demo=$tmp/demo
bash "$src/scripts/make_demo_program.sh" --build "$build" "$demo" "${@:4}" >/dev/null \
  || falha "make_demo_program.sh falhou"
for f in VAZERAV2018 anexo15_uno.so; do
  cmp -s "$build/$f" "$demo/$f" || falha "$f da pasta do programa não é o da construção"
  [ -x "$demo/$f" ] || falha "$f sem permissão de execução"
done
planilha="$demo/Anexo XV 2025.xls"
[ -f "$planilha" ] || falha "planilha de demonstração não criada"
[ -z "$(find "$demo" -maxdepth 1 -name '.*.??????')" ] || falha "temporários deixados na pasta"

# the fill, as the program does it, from the program's folder
cp "$driver" "$demo/anexo15_driver"
saida=$(cd "$tmp" && QT_QPA_PLATFORM=offscreen timeout 400 "$demo/anexo15_driver" "$planilha" 1 2>&1) && rc=0 || rc=$?
[ "$rc" -eq 0 ] || falha "anexo15_driver terminou com $rc: $saida"
grep -qx 'mensagem: Planilha preenchida com Sucesso!' <<<"$saida" || falha "o preenchimento não terminou: $saida"
[ "$(grep -c '^mensagem: ' <<<"$saida")" -eq 1 ] || falha "mensagens além do sucesso: $saida"
grep -qxF "aberta: $planilha" <<<"$saida" || falha "planilha não aberta: $saida"
# the demo's first bimester: C13 holds January and February's revenue, and the expenses'
# excess over the 95 % limit goes into row 28
for esperada in 'celula: Relação DC-RC Fev 2025 13 3 207.00' 'celula: Relação DC-RC Fev 2025 28 4 2.00' \
                'celula: Relação DC-RC Fev 2025 28 5 2.00' 'celula: Relação DC-RC Fev 2025 28 6 2.00'; do
  grep -qxF "$esperada" <<<"$saida" || falha "esperado \"$esperada\": $saida"
done

# run.sh itself: it builds the module and starts the program of the folder the same script makes
grep -qE '^bash scripts/build.sh( .*)? anexo15_uno( |$)' "$src/scripts/run.sh" || falha "run.sh não constrói o módulo"
grep -qx 'bash scripts/make_demo_program.sh build/demo' "$src/scripts/run.sh" || falha "run.sh não usa make_demo_program.sh"
grep -qx 'exec build/demo/VAZERAV2018 "$@"' "$src/scripts/run.sh" || falha "run.sh não inicia o programa da pasta"
echo ok
