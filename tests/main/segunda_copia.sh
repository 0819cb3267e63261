#!/usr/bin/env bash
# segunda_copia.sh PROGRAM GERAR_DRIVER SOURCE_DIR EXERCISE.FDB CHART.FDB EXERCISE2024.FDB EXERCISE1999.FDB
# Without FIREBIRD_LOCK the program gives the embedded engine a private lock folder of the
# user's own (mode 0700, under the runtime folder). The database file stays exclusive all the
# same: while the program holds the demo's database, a second copy (the test driver, which
# starts the same data module) is refused, with a lock folder of its own and with the same
# one, says in Portuguese that the database is open in another program and ends; once the
# program has left, the driver runs a month on it.
set -euo pipefail
prog=$1
driver=$2
src=$3
tmp=$(cd "$(mktemp -d)" && pwd -P)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
unset FIREBIRD_LOCK FIREBIRD_TMP
export QT_QPA_PLATFORM=offscreen
mkdir -p "$tmp/run1" "$tmp/run2" "$tmp/saida"
chmod 700 "$tmp/run1" "$tmp/run2"
falha() { echo "$*"; [ -f "$tmp/programa.log" ] && cat "$tmp/programa.log"; exit 1; }

(cd "$tmp" && bash "$src/scripts/make_demo.sh" demo "$4" "$5" "$6" "$7" >/dev/null)
cp "$prog" "$tmp/demo/VAZERAV2018"
banco=$tmp/demo/VOVERER_8/ARQ2025/VOVERER2025.FDB

privada() {
  [ -d "$1" ] && [ ! -L "$1" ] || falha "pasta de travas $1 não criada"
  [ "$(stat -c %a "$1")" = 700 ] || falha "pasta de travas $1 com modo $(stat -c %a "$1")"
  [ -n "$(ls -A "$1")" ] || falha "o motor não usou a pasta de travas $1"
}

XDG_RUNTIME_DIR=$tmp/run1 "$tmp/demo/VAZERAV2018" >"$tmp/programa.log" 2>&1 &
pid=$!
for _ in $(seq 1 150); do
  ls -l "/proc/$pid/fd" 2>/dev/null | grep -qF "$banco" && break
  kill -0 "$pid" 2>/dev/null || falha "o programa terminou sozinho"
  sleep 0.2
done
ls -l "/proc/$pid/fd" 2>/dev/null | grep -qF "$banco" || falha "o programa não abriu $banco"
privada "$tmp/run1/vazerav-firebird"

esperada="mensagem: O banco de dados $banco já está aberto em outro programa neste computador.  "
esperada+="Feche o outro programa e inicie o sistema novamente.  O Sistema será finalizado."
# another lock folder (another user's, say), then the same one (the same user's second copy)
for run in run2 run1; do
  saida=$(XDG_RUNTIME_DIR=$tmp/$run "$driver" "$tmp/demo" 20 01 "$tmp/saida" 2>"$tmp/erro.log") && rc=0 || rc=$?
  [ "$rc" -eq 1 ] || falha "$run: gerar_driver terminou com $rc: $saida"
  [ "$saida" = "$esperada" ] || falha "$run: saída inesperada: $saida"
done
privada "$tmp/run2/vazerav-firebird"
[ -z "$(ls -A "$tmp/saida")" ] || falha "arquivos gerados por uma cópia recusada"
kill -0 "$pid" 2>/dev/null || falha "o programa caiu com a segunda cópia"

kill -TERM "$pid"
wait "$pid" && rc=0 || rc=$?
pid=
[ "$rc" -eq 0 ] || falha "o programa terminou com $rc"

# the database free again: the same copy runs the month
saida=$(XDG_RUNTIME_DIR=$tmp/run2 "$driver" "$tmp/demo" 20 01 "$tmp/saida" 2>&1) && rc=0 || rc=$?
[ "$rc" -eq 0 ] || falha "gerar_driver com o banco livre terminou com $rc: $saida"
[ -s "$tmp/saida/empenho.json" ] || falha "empenho.json não gerado: $saida"
echo ok
