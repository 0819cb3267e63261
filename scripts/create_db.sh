#!/usr/bin/env bash
# create_db.sh [--no-forced-writes] DATABASE_FILE SQL_FILE...
# Creates a Firebird 3 database (dialect 3, WIN1252) owned by the program's database
# login and runs the SQL files into it with the embedded engine. The SQL files are UTF-8.
# The login defaults to the suite's; VAZERAV_DB_USER overrides it.
# --no-forced-writes turns forced writes off right after CREATE DATABASE, before any script
# runs: for test databases only (a power cut can damage such a file), never the demo's or a user's.
set -euo pipefail
forced=1
if [ "${1:-}" = "--no-forced-writes" ]; then
  forced=0
  shift
fi
if [ $# -lt 1 ]; then
  echo "uso: $0 [--no-forced-writes] ARQUIVO.FDB [SCRIPT.sql ...]" >&2
  exit 2
fi
db=$1; shift
user=${VAZERAV_DB_USER:-REVIZEDIVU8}
# The embedded engine's lock files: its default folder is writable by root and the firebird
# group only, so anyone else gets the private folder the program itself uses (FIREBIRD_LOCK's
# when only the user and root may change it). A new file is open to no one else, so this holds
# in every ServerMode.
source "$(dirname "$0")/lock_folder.sh"
pasta_privada_de_travas || exit 1
isql=$(command -v isql-fb || command -v isql || true)
[ -n "$isql" ] || { echo "isql-fb não encontrado (pacote firebird3.0-utils)" >&2; exit 1; }
gfix=
if [ $forced -eq 0 ]; then
  gfix=$(command -v gfix || command -v gfix-fb || true)
  [ -n "$gfix" ] || { echo "gfix não encontrado (pacote firebird3.0-utils)" >&2; exit 1; }
fi
[ -e "$db" ] && { echo "O arquivo já existe: $db" >&2; exit 1; }
mkdir -p "$(dirname "$db")"

script=$(mktemp)
trap 'rm -f "$script"' EXIT

# Runs isql on the script (and the database, when given); fails on any error it reports.
run_isql() {
  local out
  out=$("$isql" -q -b -m -ch UTF8 -user "$user" -i "$script" "$@" 2>&1) || {
    echo "$out" >&2
    return 1
  }
  if printf '%s' "$out" | grep -qiE 'Statement failed|SQLSTATE|error'; then
    echo "$out" >&2
    return 1
  fi
}

fail() {
  rm -f "$db"
  exit 1
}

{
  printf "SET SQL DIALECT 3;\n"
  printf "CREATE DATABASE '%s' USER '%s' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252;\n" "${db//\'/\'\'}" "$user"
  if [ $forced -eq 1 ]; then
    for f in "$@"; do
      cat "$f"
      printf "\nCOMMIT;\n"
    done
  fi
} > "$script"
run_isql || fail

if [ $forced -eq 0 ]; then
  # the engine writes the rest through its cache: the scripts load without a flush per page
  "$gfix" -write async -user "$user" "$db" >&2 || fail
  {
    for f in "$@"; do
      cat "$f"
      printf "\nCOMMIT;\n"
    done
  } > "$script"
  run_isql "$db" || fail
fi
