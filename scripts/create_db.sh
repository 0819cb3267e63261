#!/usr/bin/env bash
# create_db.sh DATABASE_FILE SQL_FILE...
# Creates a Firebird 3 database (dialect 3, WIN1252) owned by the program's database
# login and runs the SQL files into it with the embedded engine. The SQL files are UTF-8.
# The login defaults to the suite's; VAZERAV_DB_USER overrides it.
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "uso: $0 ARQUIVO.FDB [SCRIPT.sql ...]" >&2
  exit 2
fi
db=$1; shift
user=${VAZERAV_DB_USER:-REVIZEDIVU8}
isql=$(command -v isql-fb || command -v isql || true)
[ -n "$isql" ] || { echo "isql-fb não encontrado (pacote firebird3.0-utils)" >&2; exit 1; }
[ -e "$db" ] && { echo "O arquivo já existe: $db" >&2; exit 1; }
mkdir -p "$(dirname "$db")"

script=$(mktemp)
trap 'rm -f "$script"' EXIT
{
  printf "SET SQL DIALECT 3;\n"
  printf "CREATE DATABASE '%s' USER '%s' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252;\n" "${db//\'/\'\'}" "$user"
  for f in "$@"; do
    cat "$f"
    printf "\nCOMMIT;\n"
  done
} > "$script"

out=$("$isql" -q -b -m -ch UTF8 -user "$user" -i "$script" 2>&1) || {
  echo "$out" >&2
  rm -f "$db"
  exit 1
}
if printf '%s' "$out" | grep -qiE 'Statement failed|SQLSTATE|error'; then
  echo "$out" >&2
  rm -f "$db"
  exit 1
fi
