#!/usr/bin/env bash
# demo_2024.sh GERAR_DRIVER SOURCE_DIR [EXERCISE.FDB CHART.FDB]
# The demo folder's 2024 exercise: make_demo.sh creates ARQ2024/VOVERER2024.FDB, also in a
# folder made before it existed (and leaves the rest alone); with Ano=2024 the program opens
# the 2024 database and its exercise folder, and the generation window is TFrmGerar running
# the 2024 edition (every file of its plan written, the demo's findings on purpose reported:
# no lock). The 2025 and chart databases may be the build's copies; the 2024 one is made from
# its SQL here.
set -euo pipefail
driver=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export FIREBIRD_LOCK=$tmp/lock FIREBIRD_TMP=$tmp/lock XDG_RUNTIME_DIR=$tmp/run
mkdir -p "$FIREBIRD_LOCK" "$XDG_RUNTIME_DIR" "$tmp/saida"
chmod 700 "$XDG_RUNTIME_DIR"
falha() { echo "$*"; exit 1; }

demo=$tmp/demo
copias=("${@:3}")
bash "$src/scripts/make_demo.sh" "$demo" "${copias[@]}" >/dev/null
db24=$demo/VOVERER_8/ARQ2024/VOVERER2024.FDB
[ -f "$db24" ] || falha "VOVERER2024.FDB não criado"

# a demo folder of before the 2024 exercise: only the 2024 database is added
rm -rf "$demo/VOVERER_8/ARQ2024"
ini_antes=$(md5sum < "$demo/VOVERER.INI")
db25_antes=$(md5sum < "$demo/VOVERER_8/ARQ2025/VOVERER2025.FDB")
bash "$src/scripts/make_demo.sh" "$demo" >/dev/null
[ -f "$db24" ] || falha "VOVERER2024.FDB não acrescentado à pasta antiga"
[ "$(md5sum < "$demo/VOVERER.INI")" = "$ini_antes" ] || falha "VOVERER.INI mudou"
[ "$(md5sum < "$demo/VOVERER_8/ARQ2025/VOVERER2025.FDB")" = "$db25_antes" ] || falha "VOVERER2025.FDB mudou"
bash "$src/scripts/make_demo.sh" "$demo" >/dev/null  # complete: nothing to do

# Ano=2024: the 2024 edition through the window the side bar opens
sed -i 's/^Ano=2025\r$/Ano=2024\r/' "$demo/VOVERER.INI"
grep -q $'^Ano=2024\r$' "$demo/VOVERER.INI" || falha "Ano=2024 não gravado"
saida=$(QT_QPA_PLATFORM=offscreen "$driver" "$demo" 20 01 "$tmp/saida") && rc=0 || rc=$?
[ "$rc" -eq 0 ] || falha "gerar_driver terminou com $rc: $saida"
grep -qx 'janela: FrmGerar' <<<"$saida" || falha "janela errada: $saida"
grep -qx 'mensagem: Existem Arquivos Gerados com Erro!' <<<"$saida" || falha "mensagem errada: $saida"
[ -s "$tmp/saida/acaogoverno.json" ] || falha "acaogoverno.json não gerado"
[ -s "$tmp/saida/empenho.json" ] || falha "empenho.json não gerado"
[ -s "$tmp/saida/transferenciavoluntaria.json" ] || falha "transferenciavoluntaria.json não gerado"
[ ! -e "$tmp/saida/eventosplanotrabalho.json" ] || falha "eventosplanotrabalho.json gerado"
[ -f "$demo/VOVERER_8/ARQ2024/DIDAVIVOZIZU.INI" ] || falha "DIDAVIVOZIZU.INI fora da pasta do exercício 2024"
echo ok
