#!/usr/bin/env bash
# run_sql.sh DATABASE_FILE SQL_FILE...
# Runs SQL files (UTF-8) into an existing local database as the program's database login, with
# isql-fb on the embedded engine and the lock folder the program itself uses for this user:
# under the engine's default ServerMode (Super), the user's private folder unless FIREBIRD_LOCK
# names one only the user and root may change (the engine's own, /tmp/firebird, is open to root
# and the firebird group only; a folder others may change would let them put a link at a lock
# file's name); under Classic and SuperClassic the shared one (FIREBIRD_LOCK, else the engine's),
# as every process on that database must. Stops at the first statement that fails. Run it with
# the program closed. The login defaults to the suite's; VAZERAV_DB_USER overrides it.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "uso: $0 ARQUIVO.FDB SCRIPT.sql..." >&2
  exit 2
fi
db=$1
shift
user=${VAZERAV_DB_USER:-REVIZEDIVU8}
source "$(dirname "$0")/lock_folder.sh"
modo_exclusivo && rc=0 || rc=$?
[ "$rc" -ne 2 ] || exit 1
[ "$rc" -ne 0 ] || pasta_privada_de_travas || exit 1
isql=$(command -v isql-fb || command -v isql || true)
[ -n "$isql" ] || { echo "isql-fb não encontrado (pacote firebird3.0-utils)" >&2; exit 1; }
[ -f "$db" ] || { echo "banco de dados não encontrado: $db" >&2; exit 1; }
for f in "$@"; do
  [ -r "$f" ] || { echo "script não encontrado: $f" >&2; exit 1; }
done
for f in "$@"; do
  "$isql" -q -b -ch UTF8 -user "$user" -i "$f" "$db" || {
    echo "$f: o isql-fb terminou com erro (pasta de travas: ${FIREBIRD_LOCK:-/tmp/firebird})" >&2
    exit 1
  }
done
