#!/usr/bin/env bash
# make_demo.sh [FOLDER [EXERCISE.FDB CHART.FDB]]  (default build/demo)
# Creates the demo suite folder when it does not exist yet: the program folder with
# VOVERER.INI (local mode, embedded Firebird), the exercise database of a demo municipality
# of Amazonas for 2025, the chart-of-accounts database and the court revenue table.
# Given two database files (the tests pass the build's copies of the demo's), copies them
# instead of creating the databases.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
demo=${1:-$root/build/demo}
[ $# -le 1 ] || [ $# -eq 3 ] || { echo "uso: $0 [PASTA [EXERCICIO.FDB PLANO.FDB]]" >&2; exit 2; }
[ -f "$demo/VOVERER.INI" ] && exit 0

tmp="$demo.tmp"
rm -rf "$tmp"
mkdir -p "$tmp/VOVERER_8/ARQ2025" "$tmp/VOVERER_8/TABDEF"
fx=$root/tests/fixtures
shopt -s nullglob
export LC_ALL=C  # seed files load in byte order of their names, whatever the locale
if [ $# -eq 3 ]; then
  cp "$2" "$tmp/VOVERER_8/ARQ2025/VOVERER2025.FDB"
  cp "$3" "$tmp/VOVERER_8/TABDEF/TCE_PCASP.FDB"
else
  bash "$root/scripts/create_db.sh" "$tmp/VOVERER_8/ARQ2025/VOVERER2025.FDB" \
    "$fx"/accounting/schema*.sql "$fx"/accounting/seed*.sql
  bash "$root/scripts/create_db.sh" "$tmp/VOVERER_8/TABDEF/TCE_PCASP.FDB" \
    "$fx"/reference/schema*.sql "$fx"/reference/seed*.sql
fi
cp "$fx/tabdef/AM_RECEITAS_2015.xml" "$tmp/VOVERER_8/TABDEF/"

base="$demo/VOVERER_8/"
printf '[VOVERER]\r\nAno=2025\r\nServidor=\r\nCaminho_Base_Dados=%s\r\nDiretorio_Servidor=%s\r\nTERMINAL_SERVICES=N\r\n\r\n[ZUZODIDE2013]\r\nBLOCO_NOTAS=xdg-open\r\n' \
  "$base" "$base" > "$tmp/VOVERER.INI"
rm -rf "$demo"
mv "$tmp" "$demo"
echo "Pasta de demonstração criada: $demo"
