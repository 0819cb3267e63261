#!/usr/bin/env bash
# make_demo_program.sh [--build DIR] [FOLDER [EXERCISE.FDB CHART.FDB [EXERCISE2024.FDB [EXERCISE1999.FDB]]]]
# Makes FOLDER (default build/demo) the demo program folder that scripts/run.sh starts the
# program from: the demo suite (make_demo.sh, with the database files given), its Anexo XV
# workbook (make_demo_anexo15.sh), and the program built in DIR (default build) with its Anexo
# XV module, anexo15_uno.so, beside it: the program loads the module from its own folder only.
# Builds nothing (scripts/build.sh VAZERAV2018 anexo15_uno does).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
if [ "${1:-}" = "--build" ]; then
  [ $# -ge 2 ] || { echo "uso: $0 [--build PASTA_BUILD] [PASTA [BANCOS...]]" >&2; exit 2; }
  build=$2
  shift 2
fi
demo=$(realpath -m -- "${1:-$root/build/demo}")

# the program's files: all or nothing is checked before the folder is touched
arquivos=(VAZERAV2018 anexo15_uno.so)
for f in "${arquivos[@]}"; do
  if [ ! -f "$build/$f" ]; then
    echo "Erro: $build/$f não foi construído; rode: bash scripts/build.sh VAZERAV2018 anexo15_uno" >&2
    exit 1
  fi
done

bash "$root/scripts/make_demo.sh" "$demo" "${@:2}"
bash "$root/scripts/make_demo_anexo15.sh" "$demo"

# Each file goes in through a new name and a rename: a copy of the program that is running
# from the folder keeps the files it has open.
tmp=
trap '[ -z "$tmp" ] || rm -f "$tmp"' EXIT
for f in "${arquivos[@]}"; do
  tmp=$(mktemp "$demo/.$f.XXXXXX")
  cp -- "$build/$f" "$tmp"
  chmod 755 "$tmp"
  mv -f -- "$tmp" "$demo/$f"
  tmp=
done
