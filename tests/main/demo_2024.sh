#!/usr/bin/env bash
# demo_2024.sh GERAR_DRIVER SOURCE_DIR [EXERCISE.FDB CHART.FDB]
# The demo folder's 2024 exercise: make_demo.sh creates ARQ2024/VOVERER2024.FDB, also in a
# folder made before it existed (and leaves the rest alone); with Ano=2024 the program opens
# the 2024 database and its exercise folder, and the generation window is TFrmGerar running
# the 2024 edition (every file of its plan written, the demo's findings on purpose reported:
# no lock). The 2025 and chart databases may be the build's copies; the 2024 one is made from
# its SQL here.
source "$(dirname "$0")/demo_exercicio.sh"

# a demo folder of before the 2024 exercise: only the 2024 database is added
exercicio_acrescentado 2024 2025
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
