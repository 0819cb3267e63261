#!/usr/bin/env bash
# make_demo.sh [FOLDER [EXERCISE.FDB CHART.FDB [EXERCISE2024.FDB [EXERCISE1999.FDB]]]]  (default build/demo)
# Creates the demo suite folder when it does not exist yet: the program folder with
# VOVERER.INI (local mode, embedded Firebird, Ano=2025), the exercise databases of a demo
# municipality of Amazonas for 2025, 2024 and 1999 (the fixed-width layout), the
# chart-of-accounts database and the court revenue table (make_demo_program.sh puts the program
# and its Anexo XV module in it). A demo folder made before the 2024
# or the 1999 exercise existed gets its database.
# Given database files (the tests pass the build's copies of the demo's), copies them
# instead of creating the databases.
# VOVERER.INI holds absolute paths, so that the program opens its databases whatever folder it
# is started from; an older demo folder whose VOVERER.INI holds the relative paths this script
# once wrote is mended in place.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -le 1 ] || [ $# -eq 3 ] || [ $# -eq 4 ] || [ $# -eq 5 ] || {
  echo "uso: $0 [PASTA [EXERCICIO.FDB PLANO.FDB [EXERCICIO2024.FDB [EXERCICIO1999.FDB]]]]" >&2; exit 2; }
demo=$(realpath -m -- "${1:-$root/build/demo}")
base="$demo/VOVERER_8/"
fx=$root/tests/fixtures
shopt -s nullglob
# Seed files load in byte order of their names, whatever the locale (C.UTF-8 sorts by code
# point, which is byte order in UTF-8); and a UTF-8 character set, so that isql and the
# Firebird engine can take a folder name with accents ("Área de Trabalho"), which the plain C
# locale cannot convert.
export LC_ALL=C.UTF-8

# The 2024 exercise database at $1: the shared schema, less what only the 2025 layout has,
# then the 2024 seeds; or a copy of $2.
exercicio2024() {
  if [ -n "${2:-}" ]; then
    cp "$2" "$1"
  else
    bash "$root/scripts/create_db.sh" "$1" \
      "$fx"/accounting/schema*.sql "$fx"/accounting/ex2024/sem_2025.sql "$fx"/accounting/ex2024/seed*.sql
  fi
}

# The 1999 exercise database at $1: the 2024 schema, then the 1999 seeds; or a copy of $2.
exercicio1999() {
  if [ -n "${2:-}" ]; then
    cp "$2" "$1"
  else
    bash "$root/scripts/create_db.sh" "$1" \
      "$fx"/accounting/schema*.sql "$fx"/accounting/ex2024/sem_2025.sql "$fx"/accounting/ex1999/seed*.sql
  fi
}

# The two database keys of $1, when relative and of this script's form, made the folder's own.
caminhosAbsolutos() {
  local ini=$1 mudou
  BASE=$base awk '
    {
      linha = $0; fim = ""
      if (sub(/\r$/, "", linha)) fim = "\r"
      if (linha ~ /^(Caminho_Base_Dados|Diretorio_Servidor)=/) {
        i = index(linha, "=")
        valor = substr(linha, i + 1)
        if (valor !~ /^\// && valor ~ /(^|\/)VOVERER_8\/$/) {
          linha = substr(linha, 1, i) ENVIRON["BASE"]; mudou = 1
        }
      }
      printf "%s%s\n", linha, fim
    }
    END { exit mudou ? 0 : 1 }' "$ini" >"$ini.novo" && mudou=1 || mudou=0
  if [ "$mudou" -eq 1 ]; then
    mv "$ini.novo" "$ini"
    echo "VOVERER.INI da pasta de demonstração corrigido: caminhos absolutos em $base"
  else
    rm -f "$ini.novo"
  fi
}

if [ -f "$demo/VOVERER.INI" ]; then
  caminhosAbsolutos "$demo/VOVERER.INI"
  db2024="$demo/VOVERER_8/ARQ2024/VOVERER2024.FDB"
  if [ ! -f "$db2024" ]; then
    mkdir -p "$demo/VOVERER_8/ARQ2024"
    rm -f "$db2024.tmp"
    exercicio2024 "$db2024.tmp" "${4:-}"
    mv "$db2024.tmp" "$db2024"
    echo "Exercício 2024 acrescentado à pasta de demonstração: $demo"
  fi
  db1999="$demo/VOVERER_8/ARQ1999/VOVERER1999.FDB"
  if [ ! -f "$db1999" ]; then
    mkdir -p "$demo/VOVERER_8/ARQ1999"
    rm -f "$db1999.tmp"
    exercicio1999 "$db1999.tmp" "${5:-}"
    mv "$db1999.tmp" "$db1999"
    echo "Exercício 1999 acrescentado à pasta de demonstração: $demo"
  fi
  exit 0
fi

tmp="$demo.tmp"
rm -rf "$tmp"
trap 'rm -rf "$tmp"' EXIT  # a failed step leaves no half-made folder behind
mkdir -p "$tmp/VOVERER_8/ARQ2025" "$tmp/VOVERER_8/ARQ2024" "$tmp/VOVERER_8/ARQ1999" "$tmp/VOVERER_8/TABDEF"
if [ $# -ge 3 ]; then
  cp "$2" "$tmp/VOVERER_8/ARQ2025/VOVERER2025.FDB"
  cp "$3" "$tmp/VOVERER_8/TABDEF/TCE_PCASP.FDB"
else
  bash "$root/scripts/create_db.sh" "$tmp/VOVERER_8/ARQ2025/VOVERER2025.FDB" \
    "$fx"/accounting/schema*.sql "$fx"/accounting/seed*.sql
  bash "$root/scripts/create_db.sh" "$tmp/VOVERER_8/TABDEF/TCE_PCASP.FDB" \
    "$fx"/reference/schema*.sql "$fx"/reference/seed*.sql
fi
exercicio2024 "$tmp/VOVERER_8/ARQ2024/VOVERER2024.FDB" "${4:-}"
exercicio1999 "$tmp/VOVERER_8/ARQ1999/VOVERER1999.FDB" "${5:-}"
cp "$fx/tabdef/AM_RECEITAS_2015.xml" "$tmp/VOVERER_8/TABDEF/"

printf '[VOVERER]\r\nAno=2025\r\nServidor=\r\nCaminho_Base_Dados=%s\r\nDiretorio_Servidor=%s\r\nTERMINAL_SERVICES=N\r\n\r\n[ZUZODIDE2013]\r\nBLOCO_NOTAS=xdg-open\r\n' \
  "$base" "$base" > "$tmp/VOVERER.INI"
rm -rf "$demo"
mv "$tmp" "$demo"
echo "Pasta de demonstração criada: $demo"
