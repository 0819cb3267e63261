#!/usr/bin/env bash
# segunda_copia.sh PROGRAM GERAR_DRIVER SOURCE_DIR EXERCISE.FDB CHART.FDB EXERCISE2024.FDB EXERCISE1999.FDB
# Two copies on one database, by the engine's ServerMode.
# Super (the system's firebird.conf): without FIREBIRD_LOCK the program gives the embedded engine
# a private lock folder of the user's own (mode 0700, under the runtime folder). The database
# file stays exclusive all the same: while the program holds the demo's database, a second copy
# (the test driver, which starts the same data module) is refused, with a lock folder of its own
# and with the same one, says in Portuguese that the database is open in another program and
# ends; once the program has left, the driver runs a month on it.
# Classic (a firebird.conf of the test's own, through FIREBIRD): the engine shares the file and
# coordinates processes only through the lock folder. Two users' programs with one shared
# FIREBIRD_LOCK each see the other's attachment; without FIREBIRD_LOCK a user who cannot use the
# engine's own folder is refused with a message naming ServerMode, FIREBIRD_LOCK and the folder,
# never given a private one. A lock folder the user cannot use is named in the message, in both
# modes. The two-user rows run as root (setpriv to daemon and nobody); elsewhere they are skipped.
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

# ---- two users: daemon and nobody, sharing the group nogroup as the users of a database would
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null 2>&1 || ! id daemon >/dev/null 2>&1 \
   || ! id nobody >/dev/null 2>&1 || ! command -v isql-fb >/dev/null 2>&1; then
  echo "ignorado: as linhas de dois usuários precisam de root, setpriv, daemon, nobody e isql-fb"
  echo ok
  exit 0
fi
grupo=$(id -g nobody)
como_a=(setpriv --reuid="$(id -u daemon)" --regid="$grupo" --clear-groups)
como_b=(setpriv --reuid="$(id -u nobody)" --regid="$grupo" --clear-groups)
umask 007
cp "$driver" "$tmp/gerar_driver"
mkdir -p "$tmp/casa_a" "$tmp/casa_b" "$tmp/run_a" "$tmp/run_b" "$tmp/travas" "$tmp/travas_root" "$tmp/saida2"
rm -rf "$tmp/saida"/*
chown -R nobody:"$grupo" "$tmp"
chmod -R g+rwX "$tmp"
chown daemon "$tmp/casa_a" "$tmp/run_a"
chmod 700 "$tmp/run_a" "$tmp/run_b"
chown root:root "$tmp/travas_root"
chmod 700 "$tmp/travas_root"
"${como_b[@]}" test -w "$banco" || falha "nobody não alcança $banco"

# Classic, on a configuration root of the test's own: links to the package's files, intl/ a copy
biblioteca=/usr/lib/x86_64-linux-gnu/firebird/3.0
raiz=$tmp/raiz
mkdir -p "$raiz/intl"
for f in "$biblioteca"/*; do
  case "$(basename "$f")" in firebird.conf | intl) continue ;; esac
  ln -s "$(readlink -f "$f")" "$raiz/$(basename "$f")"
done
for f in "$biblioteca"/intl/*; do cp "$(readlink -f "$f")" "$raiz/intl/"; done
{ cat "$(readlink -f "$biblioteca/firebird.conf")"; printf '\nServerMode = Classic\n'; } > "$raiz/firebird.conf"
chmod -R a+rX "$raiz"

limpo=(env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin QT_QPA_PLATFORM=offscreen)
# setpriv and env exec: $! is the program itself
usuario_a=("${como_a[@]}" "${limpo[@]}" HOME="$tmp/casa_a" XDG_RUNTIME_DIR="$tmp/run_a")
usuario_b=("${como_b[@]}" "${limpo[@]}" HOME="$tmp/casa_b" XDG_RUNTIME_DIR="$tmp/run_b")
pids=()
trap 'for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done; rm -rf "$tmp"' EXIT
segura() { # waits until process $1 holds the database
  for _ in $(seq 1 150); do
    ls -l "/proc/$1/fd" 2>/dev/null | grep -qF "$banco" && return 0
    kill -0 "$1" 2>/dev/null || falha "o programa $1 terminou sozinho"
    sleep 0.2
  done
  falha "o programa $1 não abriu $banco"
}
encerra() {
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  pids=()
}

# one shared lock folder: both programs hold the database, and each user sees both attachments
"${usuario_a[@]}" FIREBIRD="$raiz" FIREBIRD_LOCK="$tmp/travas" "$tmp/demo/VAZERAV2018" >"$tmp/programa.log" 2>&1 &
pids+=($!)
segura "${pids[0]}"
"${usuario_b[@]}" FIREBIRD="$raiz" FIREBIRD_LOCK="$tmp/travas" "$tmp/demo/VAZERAV2018" >>"$tmp/programa.log" 2>&1 &
pids+=($!)
segura "${pids[1]}"
for u in a b; do
  [ "$u" = a ] && quem=("${usuario_a[@]}") || quem=("${usuario_b[@]}")
  lista=$("${quem[@]}" FIREBIRD="$raiz" FIREBIRD_LOCK="$tmp/travas" isql-fb -q -user SYSDBA "$banco" \
            <<<'select mon$server_pid from mon$attachments;' 2>&1) || falha "isql-fb ($u): $lista"
  for p in "${pids[@]}"; do
    grep -qw "$p" <<<"$lista" || falha "o usuário $u não vê a conexão do programa $p: $lista"
  done
done
encerra

# no FIREBIRD_LOCK: the engine's own folder. root's program holds the database there; nobody,
# who cannot use that folder (root and the firebird group only), is refused, not given its own
if [ -d /tmp/firebird ] && [ ! -L /tmp/firebird ] && ! "${como_b[@]}" test -w /tmp/firebird -a -x /tmp/firebird; then
  env -u FIREBIRD_LOCK FIREBIRD="$raiz" XDG_RUNTIME_DIR="$tmp/run1" "$tmp/demo/VAZERAV2018" >"$tmp/programa.log" 2>&1 &
  pids+=($!)
  segura "${pids[0]}"
  saida=$("${usuario_b[@]}" FIREBIRD="$raiz" "$tmp/gerar_driver" "$tmp/demo" 20 01 "$tmp/saida2" 2>"$tmp/erro.log") \
    && rc=0 || rc=$?
  [ "$rc" -eq 1 ] || falha "Classic sem FIREBIRD_LOCK: gerar_driver terminou com $rc: $saida"
  for trecho in "ServerMode = Classic" "$raiz/firebird.conf" "não pode usar a pasta /tmp/firebird" FIREBIRD_LOCK \
                "O Sistema será finalizado."; do
    grep -qF "$trecho" <<<"$saida" || falha "Classic sem FIREBIRD_LOCK: falta \"$trecho\" em: $saida"
  done
  [ ! -e "$tmp/run_b/vazerav-firebird" ] || falha "Classic: pasta de travas privada criada para nobody"
  [ -z "$(ls -A "$tmp/saida2")" ] || falha "arquivos gerados por uma cópia recusada"
  kill -0 "${pids[0]}" 2>/dev/null || falha "o programa caiu com a cópia recusada"
  encerra
else
  echo "ignorado: /tmp/firebird ausente ou aberta a nobody; a linha Classic sem FIREBIRD_LOCK não roda"
fi

# a lock folder named in FIREBIRD_LOCK that nobody cannot use: Classic refuses before the engine,
# Super's engine refuses it; either way the message names the folder, not the file's permissions
for modo in Classic Super; do
  if [ "$modo" = Classic ]; then motor=(FIREBIRD="$raiz"); esperado="não pode usar a pasta $tmp/travas_root, indicada na variável de ambiente FIREBIRD_LOCK"
  else motor=(); esperado="não pôde usar a sua pasta de travas $tmp/travas_root (indicada na variável de ambiente FIREBIRD_LOCK)"; fi
  saida=$("${usuario_b[@]}" "${motor[@]}" FIREBIRD_LOCK="$tmp/travas_root" "$tmp/gerar_driver" "$tmp/demo" 20 01 \
            "$tmp/saida2" 2>"$tmp/erro.log") && rc=0 || rc=$?
  [ "$rc" -eq 1 ] || falha "$modo com FIREBIRD_LOCK alheia: gerar_driver terminou com $rc: $saida"
  grep -qF "$esperado" <<<"$saida" || falha "$modo com FIREBIRD_LOCK alheia: mensagem inesperada: $saida"
  [ -z "$(ls -A "$tmp/saida2")" ] || falha "arquivos gerados por uma cópia recusada"
done
echo ok
