#!/usr/bin/env bash
# firebird_server.sh start DIR [PORT] [--owner PID]
#                                       starts a private Firebird 3 server; prints "PORT PID".
#                                       With --owner the server lives no longer than process PID:
#                                       once PID has ended (killed included), a watcher in the
#                                       server's session stops it and removes what start made in DIR
# firebird_server.sh stop DIR [--keep]  stops the server started in DIR, waiting until it is gone,
#                                       and removes its SYSDBA password file and security
#                                       database (--keep keeps them)
#
# A server of its own for tests and trials, never the system's service: its own root folder,
# configuration, lock folder and security database under DIR (an empty or missing folder),
# listening on 127.0.0.1 only, on PORT or on a free port. It knows SYSDBA (a random password,
# kept in DIR/sysdba, readable by its owner only) and the program's database login
# (VAZERAV_DB_USER / VAZERAV_DB_PASSWORD, the suite's defaults otherwise). It runs as the user
# who starts it, who must own the databases it serves. DIR must be that user's own and
# writable by nobody else, and every folder above it root's or that user's and writable by no
# one else (or with the sticky bit, as /tmp). Needs the packages firebird3.0-server and firebird3.0-utils.
set -euo pipefail
# everything made here (the password file first) is its owner's alone from the start
umask 077

uso() {
  echo "uso: $0 start PASTA [PORTA] [--owner PID] | stop PASTA [--keep]" >&2
  exit 2
}
[ $# -ge 2 ] || uso
acao=$1
dir=$2

servidor=/usr/sbin/firebird
proprio=$(readlink -f -- "$0")
biblioteca=/usr/lib/x86_64-linux-gnu/firebird/3.0
[ -d "$biblioteca" ] || biblioteca=$(dirname "$(readlink -f "$servidor")")/../lib/firebird/3.0
seguranca_sql=/usr/share/firebird/3.0/security.sql
seguranca_pacote=/var/lib/firebird/3.0/system/security3.fdb

porta_ocupada() { ss -Hltn "sport = :$1" 2>/dev/null | grep -q .; }

# The folder is used by its path to the end (the server keeps its lock folder and security
# database there), so no one else may be able to put another folder in its place: every folder
# above it must be root's or the user's and not writable by others, unless it has the sticky
# bit (as /tmp: there only an entry's owner moves it). Checked on the physical path; a folder
# still to be made is checked from the nearest one that exists.
caminho_seguro() {
  local p=$1 uid modo eu
  eu=$(id -u)
  while :; do
    read -r uid modo < <(stat -c '%u %a' -- "$p")
    modo=$((8#$modo))
    if { [ "$uid" -ne 0 ] && [ "$uid" -ne "$eu" ]; } || { ((modo & 8#022)) && ! ((modo & 8#1000)); }; then
      echo "a pasta do servidor deve estar em pastas que somente root ou o usuário que o inicia podem alterar" \
        "(ou com o sticky bit, como /tmp): $p pertence a $(stat -c %U -- "$p") com modo $(stat -c %a -- "$p")" >&2
      return 1
    fi
    [ "$p" != / ] || return 0
    p=$(dirname "$p")
  done
}
# DIR itself: the user's own, writable by nobody else (a link could stand where the password
# file goes), in a path no one else can change
pasta_segura() {
  if [ ! -O "$dir" ] || [ -n "$(find "$dir" -maxdepth 0 -perm /022)" ]; then
    echo "a pasta do servidor deve ser do usuário que o inicia e não gravável por outros: $dir" >&2
    return 1
  fi
  caminho_seguro "$(dirname "$dir")"
}

# The server's processes still running, by number: setsid made the server the leader of a
# session of its own, which whatever it starts inherits. A process that has ended and waits for
# its parent to collect it (a zombie: the server's parent is init, which may take seconds) holds
# no port nor file anymore. This script and its children are not the server's (the watcher runs
# in that session and stops the server from there).
processos() {
  local f linha campos
  for f in /proc/[0-9]*/stat; do
    read -r linha 2>/dev/null <"$f" || continue
    read -ra campos <<<"${linha##*) }"
    [ "${campos[3]:-}" = "$1" ] || continue
    f=${f#/proc/}
    f=${f%/stat}
    if [ "$f" = $$ ] || [ "${campos[1]:-}" = $$ ]; then continue; fi
    case ${campos[0]:-} in Z | X | x) ;; *) echo "$f" ;; esac
  done
}
# whether the process runs the server's program (the number of a server long gone may have gone
# to another program)
e_servidor() {
  local programa=
  read -r -d '' programa 2>/dev/null <"/proc/$1/cmdline" || true
  [ "$programa" = "$servidor" ]
}
# a signal refused: fails unless the process has ended meanwhile
sem_permissao() {
  [ -e "/proc/$1" ] || return 0
  echo "não foi possível parar o servidor Firebird de $dir: sem permissão para encerrar o processo $1" \
    "(do usuário $(stat -c %U "/proc/$1" 2>/dev/null || echo desconhecido))" >&2
  return 1
}
# Stops the server and returns once it and every process of its session are gone: SIGTERM and up
# to 10 s for its own shutdown (rarely it ignores the signal; the databases stay sound), then
# SIGKILL for whatever is left and up to 30 s. Fails, keeping the pid file, when something stays.
para() {
  local pid restam p prazo
  [ -f "$dir/pid" ] || return 0
  pid=$(cat "$dir/pid")
  if ! [[ $pid =~ ^[1-9][0-9]{0,9}$ ]]; then
    echo "o arquivo $dir/pid não traz o número de um processo: $pid" >&2
    return 1
  fi
  restam=$(processos "$pid")
  if grep -qx "$pid" <<<"$restam"; then
    if ! e_servidor "$pid"; then
      rm -f "$dir/pid"
      return 0
    fi
    kill -TERM "$pid" 2>/dev/null || sem_permissao "$pid" || return 1
    prazo=$((SECONDS + 10))
    while [ "$SECONDS" -lt "$prazo" ] && processos "$pid" | grep -qx "$pid"; do sleep 0.1; done
    restam=$(processos "$pid")
  fi
  if [ -n "$restam" ]; then
    for p in $restam; do kill -KILL "$p" 2>/dev/null || sem_permissao "$p" || return 1; done
    prazo=$((SECONDS + 30))
    while [ "$SECONDS" -lt "$prazo" ] && [ -n "$(processos "$pid")" ]; do sleep 0.1; done
    restam=$(processos "$pid")
    if [ -n "$restam" ]; then
      echo "o servidor Firebird de $dir não terminou: o(s) processo(s) ${restam//$'\n'/ } ainda rodam 30 s após o SIGKILL" >&2
      return 1
    fi
  fi
  rm -f "$dir/pid"
}

# The start time of process $1 (in clock ticks since boot), nothing once it has ended: with its
# number it names that process, not a later one that took the number.
inicio_de() {
  local linha campos
  read -r linha 2>/dev/null <"/proc/$1/stat" || return 0
  read -ra campos <<<"${linha##*) }"
  case ${campos[0]:-} in Z | X | x) ;; *) echo "${campos[19]:-}" ;; esac
}

case "$acao" in
  vigia)
    # (start --owner runs it in the server's session) vigia DIR OWNER OWNER_START MADE SERVER:
    # once OWNER has ended, stops the server and removes what start made in DIR (DIR itself when
    # MADE is 1). A stop from outside ends it with the server's session.
    [ $# -eq 6 ] || uso
    dono=$3 inicio=$4 fez=$5 lider=$6
    # the session's leader becomes the server at once (exec)
    while [ -n "$(inicio_de "$lider")" ] && ! e_servidor "$lider"; do sleep 0.05; done
    while [ "$(inicio_de "$dono")" = "$inicio" ]; do sleep 0.5; done
    # (a start killed before it wrote the pid file leaves none)
    [ -e "$dir/pid" ] || echo "$lider" >"$dir/pid"
    if ! para 2>>"$dir/servidor.log"; then
      echo "o processo $dono terminou, mas o servidor não parou" >>"$dir/servidor.log"
      exit 1
    fi
    rm -rf "$dir/root" "$dir/lock"
    rm -f "$dir/sysdba" "$dir/security3.fdb" "$dir/isql.log" "$dir/servidor.log"
    [ "$fez" != 1 ] || rmdir "$dir" 2>/dev/null || true
    exit 0
    ;;
  stop)
    [ $# -le 3 ] || uso
    case "${3:-}" in "" | --keep) ;; *) uso ;; esac
    # the process named in the pid file is signalled: only from a folder no one else controls
    if [ -d "$dir" ]; then
      dir=$(cd "$dir" && pwd -P)
      pasta_segura || exit 1
    fi
    para || exit 1
    [ "${3:-}" = --keep ] || rm -f "$dir/sysdba" "$dir/security3.fdb"
    exit 0
    ;;
  start) ;;
  *) uso ;;
esac

[ -x "$servidor" ] || { echo "servidor Firebird não encontrado: $servidor (pacote firebird3.0-server)" >&2; exit 1; }
[ -f "$seguranca_sql" ] || { echo "$seguranca_sql não encontrado (pacote firebird3.0-server)" >&2; exit 1; }
isql=$(command -v isql-fb || command -v isql || true)
[ -n "$isql" ] || { echo "isql-fb não encontrado (pacote firebird3.0-utils)" >&2; exit 1; }
command -v ss >/dev/null || { echo "ss não encontrado (pacote iproute2)" >&2; exit 1; }

shift 2
porta=
dono=
while [ $# -gt 0 ]; do
  case $1 in
    --owner)
      if [ $# -lt 2 ] || ! [[ $2 =~ ^[1-9][0-9]{0,9}$ ]]; then uso; fi
      dono=$2
      shift 2
      ;;
    *)
      [ -z "$porta" ] || uso
      porta=$1
      shift
      ;;
  esac
done
if [ -n "$dono" ]; then
  inicio_dono=$(inicio_de "$dono")
  [ -n "$inicio_dono" ] || { echo "o processo $dono não está rodando" >&2; exit 1; }
fi
# nothing is made in a path others could change
existente=$(dirname "$dir")
while [ ! -e "$existente" ]; do existente=$(dirname "$existente"); done
[ -d "$existente" ] || { echo "não é uma pasta: $existente" >&2; exit 1; }
caminho_seguro "$(cd "$existente" && pwd -P)" || exit 1
fez=0
[ -e "$dir" ] || [ -L "$dir" ] || fez=1
mkdir -p "$dir"
dir=$(cd "$dir" && pwd -P)
pasta_segura || exit 1
[ ! -e "$dir/pid" ] || { echo "já há um servidor nesta pasta: $dir" >&2; exit 1; }

if [ -n "$porta" ]; then
  porta_ocupada "$porta" && { echo "porta $porta já em uso" >&2; exit 1; }
else
  for _ in $(seq 1 50); do
    candidata=$((20000 + RANDOM % 30000))
    if ! porta_ocupada "$candidata"; then porta=$candidata; break; fi
  done
  [ -n "$porta" ] || { echo "nenhuma porta livre encontrada" >&2; exit 1; }
fi

# the engine's folder, but with our own configuration; intl is a real copy, since through a
# link the WIN1252 character set is not found
raiz=$dir/root
rm -rf "$raiz"
mkdir -p "$raiz/intl" "$dir/lock"
for f in "$biblioteca"/*; do
  nome=$(basename "$f")
  case "$nome" in firebird.conf | databases.conf | intl) continue ;; esac
  ln -s "$(readlink -f "$f")" "$raiz/$nome"
done
for f in "$biblioteca"/intl/*; do
  cp "$(readlink -f "$f")" "$raiz/intl/$(basename "$f")"
done
{
  cat "$(readlink -f "$biblioteca/firebird.conf")"
  printf '\nRemoteServicePort = %s\nRemoteBindAddress = 127.0.0.1\n' "$porta"
  printf 'SecurityDatabase = %s/security3.fdb\nServerMode = Super\n' "$dir"
} > "$raiz/firebird.conf"
printf 'security.db = %s/security3.fdb\n{\n  RemoteAccess = false\n}\n' "$dir" > "$raiz/databases.conf"

export FIREBIRD=$raiz FIREBIRD_LOCK=$dir/lock FIREBIRD_TMP=$dir/lock
unset ISC_USER ISC_PASSWORD

# a start that fails leaves no password nor security database behind
script=$(mktemp)
trap 'rc=$?; rm -f "$script"; [ "$rc" -eq 0 ] || rm -f "$dir/sysdba" "$dir/security3.fdb"' EXIT

# the security database, embedded, with SYSDBA and the program's login; the password file is
# made anew (never through a link left in its place), 0600 by the umask
senha_sysdba=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
rm -f "$dir/sysdba"
(set -C && printf '%s\n' "$senha_sysdba" > "$dir/sysdba")
usuario=${VAZERAV_DB_USER:-REVIZEDIVU8}
senha=${VAZERAV_DB_PASSWORD:-lurn}
aspas() { printf '%s' "${1//\'/\'\'}"; }
rm -f "$dir/security3.fdb"
: > "$dir/isql.log"
# a copy of the package's empty security database is much quicker than creating one (its
# users are replaced below); made from the package's script when it cannot be read
if ! cp "$seguranca_pacote" "$dir/security3.fdb" 2>/dev/null; then
  rm -f "$dir/security3.fdb"
  printf "CREATE DATABASE '%s' USER 'SYSDBA';\n" "$(aspas "$dir/security3.fdb")" > "$script"
  "$isql" -q -b -user SYSDBA -i "$script" >> "$dir/isql.log" 2>&1 || { cat "$dir/isql.log" >&2; exit 1; }
  "$isql" -q -b -user SYSDBA -i "$seguranca_sql" "$dir/security3.fdb" >> "$dir/isql.log" 2>&1 ||
    { cat "$dir/isql.log" >&2; exit 1; }
fi
chmod 600 "$dir/security3.fdb"
{
  printf "CREATE OR ALTER USER SYSDBA PASSWORD '%s' USING PLUGIN Srp;\n" "$(aspas "$senha_sysdba")"
  printf "CREATE OR ALTER USER %s PASSWORD '%s' USING PLUGIN Srp;\n" "$usuario" "$(aspas "$senha")"
  printf "COMMIT;\n"
} > "$script"
"$isql" -q -b -user SYSDBA -i "$script" "$dir/security3.fdb" >> "$dir/isql.log" 2>&1 ||
  { cat "$dir/isql.log" >&2; exit 1; }

if [ -n "$dono" ]; then
  # The watcher goes first into the server's new session, then that shell becomes the server
  # (exec: the same number). A test killed at its time limit runs no clean-up of its own, and
  # the server, in a session of its own, gets no signal of its end.
  # shellcheck disable=SC2016
  setsid bash -c 'bash "$1" vigia "$2" "$3" "$4" "$5" "$$" >/dev/null 2>&1 </dev/null & exec "$6"' vigia \
    "$proprio" "$dir" "$dono" "$inicio_dono" "$fez" "$servidor" > "$dir/servidor.log" 2>&1 < /dev/null &
else
  setsid "$servidor" > "$dir/servidor.log" 2>&1 < /dev/null &
fi
pid=$!
echo "$pid" > "$dir/pid"
prazo=$((SECONDS + 30))
while [ "$SECONDS" -lt "$prazo" ]; do
  if ! kill -0 "$pid" 2>/dev/null; then
    # (the watcher with it)
    para || true
    rm -f "$dir/pid"
    echo "o servidor Firebird terminou ao iniciar:" >&2
    cat "$dir/servidor.log" >&2
    exit 1
  fi
  if ss -Hltn "sport = :$porta" 2>/dev/null | grep -qF "127.0.0.1:$porta"; then
    echo "$porta $pid"
    exit 0
  fi
  sleep 0.05
done
para || true
echo "o servidor Firebird não abriu a porta $porta em 30 s:" >&2
cat "$dir/servidor.log" >&2
exit 1
