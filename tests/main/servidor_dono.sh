#!/usr/bin/env bash
# servidor_dono.sh SOURCE_DIR
# A private server lives no longer than the test that started it (tests/support/servidor_firebird.sh,
# which starts scripts/firebird_server.sh with --owner): a test killed at its time limit (SIGKILL,
# as the test runner does: no EXIT trap runs) or one that ends without stopping it leaves no
# process of the server's session, its port closed and nothing start made in its folder (the
# folder goes too, unless the test had made it). A stop leaves nothing of that session running;
# an owner that does not run is refused before anything is made.
set -euo pipefail
src=$1
script=$src/scripts/firebird_server.sh
source "$src/tests/support/wait.sh"
source "$src/tests/support/servidor_firebird.sh"
tmp=$(cd "$(mktemp -d)" && pwd -P)
teste=
limpa() {
  local p
  [ -z "$teste" ] || kill -KILL "$teste" 2>/dev/null || true
  servidor_firebird_para >/dev/null 2>&1 || true
  for p in "$tmp"/fb_*; do [ ! -d "$p" ] || bash "$script" stop "$p" >/dev/null 2>&1 || true; done
  rm -rf "$tmp"
}
trap limpa EXIT
falha() { echo "$*"; [ ! -f "$tmp/teste.log" ] || cat "$tmp/teste.log"; exit 1; }
porta_aberta() { ss -Hltn "sport = :$1" 2>/dev/null | grep -q .; }

# a shell test in miniature: starts a server as the suite's do, writes "PORT PID" to INFO, then
# waits to be killed (END=espera) or ends without stopping it (END=sai)
cat >"$tmp/teste.sh" <<'FIM'
# teste.sh SOURCE_DIR FOLDER INFO END
set -euo pipefail
source "$1/tests/support/servidor_firebird.sh"
servidor_firebird_inicia "$1" "$2"
echo "$SERVIDOR_PORTA $SERVIDOR_PID" >"$3.novo"
mv "$3.novo" "$3"
[ "$4" = sai ] && exit 0
while :; do sleep 0.1; done
FIM

# once the test is gone: nothing of the session runs, the port is closed, and the folder is gone
# (made by start) or empty (made by the test)
terminou() { # terminou PID PORT FOLDER MADE_BY
  [ -z "$(session_processes "$1")" ] && ! porta_aberta "$2" || return 1
  if [ "$4" = start ]; then [ ! -e "$3" ]; else [ -d "$3" ] && [ -z "$(ls -A "$3")" ]; fi
}

# end of the test, who made the server's folder
for caso in "espera start" "sai start" "espera teste"; do
  read -r fim fez <<<"$caso"
  pasta=$tmp/fb_${fim}_$fez
  info=$tmp/info_${fim}_$fez
  [ "$fez" = start ] || mkdir -m 700 "$pasta"
  bash "$tmp/teste.sh" "$src" "$pasta" "$info" "$fim" >"$tmp/teste.log" 2>&1 &
  teste=$!
  wait_until 120 test -s "$info" || falha "$caso: o servidor não iniciou em 120 s"
  read -r porta pid <"$info"
  if [ "$fim" = espera ]; then
    running "$pid" && porta_aberta "$porta" || falha "$caso: o servidor $pid não está na porta $porta"
    kill -KILL "$teste"
  fi
  { wait "$teste"; } 2>/dev/null || true
  teste=
  wait_until 120 terminou "$pid" "$porta" "$pasta" "$fez" ||
    falha "$caso: 120 s após o fim do teste: processos $(session_processes "$pid" | tr '\n' ' ')," \
      "porta $porta $(porta_aberta "$porta" && echo aberta || echo fechada)," \
      "pasta: $(ls -A "$pasta" 2>&1 | tr '\n' ' ')"
done

# a stop by the test ends the whole session at once, the watcher too
servidor_firebird_inicia "$src" "$tmp/fb_parado"
pid=$SERVIDOR_PID
servidor_firebird_para || falha "stop falhou"
[ -z "$(session_processes "$pid")" ] || falha "após o stop rodam: $(session_processes "$pid" | tr '\n' ' ')"

# an owner that no longer runs
(exit 0) &
morto=$!
wait "$morto"
saida=$(bash "$script" start "$tmp/fb_sem_dono" --owner "$morto" 2>&1) && falha "dono que não roda aceito: $saida"
grep -qF "o processo $morto não está rodando" <<<"$saida" || falha "dono que não roda: $saida"
[ ! -e "$tmp/fb_sem_dono" ] || falha "dono que não roda: criado $(ls -A "$tmp/fb_sem_dono")"
echo ok
