#!/usr/bin/env bash
# demo_1999.sh GERAR_DRIVER SOURCE_DIR [EXERCISE.FDB CHART.FDB EXERCISE2024.FDB]
# The demo folder's 1999 exercise (the fixed-width layout): make_demo.sh creates
# ARQ1999/VOVERER1999.FDB, also in a folder made before it existed; with Ano=1999 the program
# opens the 1999 database and the generation window runs the fixed-width edition: in the demo
# month (entity 19, January) every ".rem" file of the edition written as the hand-checked one,
# the findings on purpose reported (no lock), none for the writers the edition never calls.
# The other databases may be the build's copies; the 1999 one is made from
# its SQL here.
source "$(dirname "$0")/demo_exercicio.sh"

# a demo folder of before the 1999 exercise: only the 1999 database is added
exercicio_acrescentado 1999 2024

# Ano=1999: the fixed-width edition through the window the side bar opens
sed -i 's/^Ano=2025\r$/Ano=1999\r/' "$demo/VOVERER.INI"
grep -q $'^Ano=1999\r$' "$demo/VOVERER.INI" || falha "Ano=1999 não gravado"
saida=$(QT_QPA_PLATFORM=offscreen "$driver" "$demo" 19 01 "$tmp/saida") && rc=0 || rc=$?
[ "$rc" -eq 0 ] || falha "gerar_driver terminou com $rc: $saida"
grep -qx 'janela: FrmGerar' <<<"$saida" || falha "janela errada: $saida"
grep -qx 'mensagem: Existem Arquivos Gerados com Erro!' <<<"$saida" || falha "mensagem errada: $saida"
grep -qx 'achados: 6' <<<"$saida" || falha "achados errados: $saida"
# the demo month: every file of the edition, each the hand-checked one, and no other
esperados=$src/tests/fixtures/accounting/expected_1999/entidade19_01
[ "$(ls "$tmp/saida")" = "$(ls "$esperados")" ] || falha "arquivos gerados: $(ls "$tmp/saida" | tr '\n' ' ')"
for f in "$esperados"/*.rem; do
  cmp -s "$tmp/saida/$(basename "$f")" "$f" || falha "$(basename "$f") difere do esperado"
done
for f in responsavelcontrato obraresponsavel movcondetalhe pagamentoretencaoempenho adiantamento eventosplanotrabalho; do
  [ ! -e "$tmp/saida/$f.rem" ] || falha "$f.rem gerado"
done
[ -f "$demo/VOVERER_8/ARQ1999/DIDAVIVOZIZU.INI" ] || falha "DIDAVIVOZIZU.INI fora da pasta do exercício 1999"
echo ok
