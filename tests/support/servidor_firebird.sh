# Sourced by the tests that need a Firebird server (tests/support/servidor_firebird.sh):
#   servidor_firebird_inicia SOURCE_DIR FOLDER   starts a private server with
#       scripts/firebird_server.sh in FOLDER and sets SERVIDOR_PORTA (SERVIDOR_PID);
#   servidor_firebird_para                       stops it and waits until it is gone (call it from
#       the test's EXIT trap); fails, saying why, when the server stays.
# The server is a process of the test, never the system's service, and lives no longer than the
# test: killed at its time limit (no EXIT trap runs then), the test leaves a server that stops and
# removes what it made in FOLDER.
SERVIDOR_PORTA=
SERVIDOR_PID=
SERVIDOR_PASTA=
SERVIDOR_SCRIPT=

servidor_firebird_inicia() {
  local src=$1 pasta=$2 saida
  SERVIDOR_SCRIPT=$src/scripts/firebird_server.sh
  SERVIDOR_PASTA=$pasta
  saida=$(bash "$SERVIDOR_SCRIPT" start "$pasta" --owner $$) || { echo "servidor Firebird não iniciado"; return 1; }
  read -r SERVIDOR_PORTA SERVIDOR_PID <<<"$saida"
}

servidor_firebird_para() {
  local pasta=$SERVIDOR_PASTA
  SERVIDOR_PASTA=
  [ -z "$pasta" ] || bash "$SERVIDOR_SCRIPT" stop "$pasta"
}
