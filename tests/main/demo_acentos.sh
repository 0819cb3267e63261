#!/usr/bin/env bash
# demo_acentos.sh GERAR_DRIVER SOURCE_DIR EXERCISE.FDB CHART.FDB EXERCISE2024.FDB
# Under LC_ALL=C, folders whose names hold accents and blanks (the Portuguese desktop folder):
# make_demo.sh makes the demo there (the 1999 database created by isql in that folder) and
# leaves no demo.tmp; the program opens the databases there and writes a month's files into
# a target folder with accents too.
set -euo pipefail
export LC_ALL=C
unset LANG LANGUAGE
driver=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export FIREBIRD_LOCK=$tmp/lock FIREBIRD_TMP=$tmp/lock XDG_RUNTIME_DIR=$tmp/run
mkdir -p "$FIREBIRD_LOCK" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
falha() { echo "$*"; exit 1; }

mesa="$tmp/Área de Trabalho"
demo="$mesa/Demonstração VAZERAV"
saida="$mesa/Remessa de Março"
mkdir -p "$saida"
bash "$src/scripts/make_demo.sh" "$demo" "$3" "$4" "$5" >/dev/null || falha "make_demo.sh falhou"
[ ! -e "$demo.tmp" ] || falha "demo.tmp deixado"
[ -s "$demo/VOVERER_8/ARQ1999/VOVERER1999.FDB" ] || falha "VOVERER1999.FDB não criado"
grep -qF "Caminho_Base_Dados=$demo/VOVERER_8/" "$demo/VOVERER.INI" || falha "VOVERER.INI sem o caminho: $(cat "$demo/VOVERER.INI")"

out=$(QT_QPA_PLATFORM=offscreen "$driver" "$demo" 20 01 "$saida") && rc=0 || rc=$?
[ "$rc" -eq 0 ] || falha "gerar_driver terminou com $rc: $out"
grep -q '^mensagem: \(Existem Arquivos Gerados com Erro!\|Arquivos Gerados com Sucesso!\)' <<<"$out" \
  || falha "mensagem errada: $out"
[ -s "$saida/acaogoverno.json" ] || falha "acaogoverno.json não gerado: $out"
[ -s "$saida/empenho.json" ] || falha "empenho.json não gerado: $out"
echo ok
