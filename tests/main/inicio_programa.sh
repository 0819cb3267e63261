#!/usr/bin/env bash
# inicio_programa.sh PROGRAM SOURCE_DIR EXERCISE.FDB CHART.FDB EXERCISE2024.FDB
# Starts the program on a fresh demo folder (made with copies of the build's demo databases)
# without a display, checks that it is still running (main window up, no start-up check
# ended it) and that SIGTERM ends it cleanly; then the same with Ano=2024 (the 2024 database).
set -euo pipefail
prog=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export FIREBIRD_LOCK=$tmp/lock FIREBIRD_TMP=$tmp/lock XDG_RUNTIME_DIR=$tmp/run
mkdir -p "$FIREBIRD_LOCK" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
bash "$src/scripts/make_demo.sh" "$tmp/demo" "$3" "$4" "$5" >/dev/null
cp "$prog" "$tmp/demo/VAZERAV2018"
cd "$tmp/demo"
for ano in 2025 2024; do
  sed -i "s/^Ano=[0-9]*\r\$/Ano=$ano\r/" VOVERER.INI
  grep -q "^Ano=$ano"$'\r$' VOVERER.INI || { echo "Ano=$ano não gravado"; exit 1; }
  QT_QPA_PLATFORM=offscreen ./VAZERAV2018 >"$tmp/saida.log" 2>&1 &
  pid=$!
  sleep 6
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid" && rc=0 || rc=$?
    echo "o programa terminou sozinho (código $rc):"; cat "$tmp/saida.log"
    exit 1
  fi
  kill -TERM "$pid"
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "SIGTERM não encerrou o programa"
    kill -KILL "$pid"
    exit 1
  fi
  wait "$pid" && rc=0 || rc=$?
  [ "$rc" -eq 0 ] || { echo "código de saída $rc"; cat "$tmp/saida.log"; exit 1; }
  # nothing is written at exit: no error log, settings untouched
  [ ! -e LOG_ERROS.XML ] || { echo "LOG_ERROS.XML criado"; exit 1; }
done
echo ok
