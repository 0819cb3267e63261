#!/usr/bin/env bash
# usuario_comum.sh PROGRAM GERAR_DRIVER SOURCE_DIR EXERCISE.FDB CHART.FDB EXERCISE2024.FDB EXERCISE1999.FDB
# The program, one generation, the database scripts and the README's demo corrections (exactly
# as written there) as an ordinary user, without the test runner's lock folder: the embedded
# engine's default lock folder belongs to root and the firebird group, so each must use the
# user's private one (the scripts also in place of a FIREBIRD_LOCK others may change). As root the test runs them as the
# user nobody (setpriv), on copies in a temporary folder that nobody owns (the build tree may
# not be readable to that user); as another user it runs them as that user. Exit code 77 (skipped,
# with the reason) where root cannot switch users.
set -euo pipefail
prog=$1
driver=$2
src=$3
ignora() { echo "ignorado: $*"; exit 77; }

if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null 2>&1 || ignora "sem setpriv (util-linux) para trocar de usuário"
  id nobody >/dev/null 2>&1 || ignora "não há o usuário nobody"
  como=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
  "${como[@]}" true 2>/dev/null || ignora "setpriv não consegue trocar para nobody aqui"
  usuario=nobody
else
  como=()
  usuario=$(id -un)
fi

source "$src/tests/support/wait.sh"
tmp=$(cd "$(mktemp -d)" && pwd -P)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
falha() { echo "$*"; [ -f "$tmp/programa.log" ] && cat "$tmp/programa.log"; exit 1; }

(cd "$tmp" && bash "$src/scripts/make_demo.sh" demo "$4" "$5" "$6" "$7" >/dev/null)
cp "$prog" "$tmp/demo/VAZERAV2018"
cp "$driver" "$tmp/gerar_driver"
# the source tree's paths that the README's commands name, the demo folder as build/demo
mkdir -p "$tmp/arvore/scripts" "$tmp/arvore/build" "$tmp/arvore/tests/fixtures/accounting/ex2024" \
  "$tmp/arvore/tests/fixtures/accounting/ex1999"
cp "$src/scripts/create_db.sh" "$src/scripts/run_sql.sh" "$src/scripts/lock_folder.sh" "$tmp/arvore/scripts/"
for ex in ex2024 ex1999; do
  cp "$src/tests/fixtures/accounting/$ex/correcoes_janeiro.sql" "$tmp/arvore/tests/fixtures/accounting/$ex/"
done
ln -s ../../demo "$tmp/arvore/build/demo"
printf 'CREATE TABLE T (A INTEGER);\n' > "$tmp/t.sql"
mkdir -p "$tmp/casa" "$tmp/run" "$tmp/saida" "$tmp/novo" "$tmp/temporaria"
chmod 700 "$tmp/run"
# a build with the sanitizers (README): their options reach the user's programs too, and a
# suppressions file they name goes along as a copy that the user can read
sanitizadores=()
for v in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
  valor=${!v:-}
  [ -n "$valor" ] || continue
  if [[ $valor =~ (^|:)suppressions=([^:]+) ]]; then
    cp "${BASH_REMATCH[2]}" "$tmp/$v.supp"
    valor=${valor/"suppressions=${BASH_REMATCH[2]}"/"suppressions=$tmp/$v.supp"}
  fi
  sanitizadores+=("$v=$valor")
done
if [ "$usuario" = nobody ]; then
  chown -R nobody:"$(id -g nobody)" "$tmp"
  "${como[@]}" test -x "$tmp/demo" || ignora "nobody não alcança a pasta temporária $tmp"
fi
banco=$tmp/demo/VOVERER_8/ARQ2025/VOVERER2025.FDB

# a clean environment: no FIREBIRD_LOCK, the user's own home; a temporary folder inside the
# test's, where Qt makes its runtime folder for a session without one
comum=("${como[@]}" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$tmp/casa" TMPDIR="$tmp/temporaria"
       QT_QPA_PLATFORM=offscreen "${sanitizadores[@]}")

privada() {
  [ -d "$1" ] && [ ! -L "$1" ] || falha "pasta de travas $1 não criada"
  [ "$(stat -c %a:%U "$1")" = "700:$usuario" ] || falha "pasta de travas $1: $(stat -c %a:%U "$1")"
  [ -n "$(ls -A "$1")" ] || falha "o motor não usou a pasta de travas $1"
}

# the program, from the demo folder as scripts/run.sh starts it, in a session's runtime folder
cd "$tmp/demo"
"${comum[@]}" XDG_RUNTIME_DIR="$tmp/run" ./VAZERAV2018 >"$tmp/programa.log" 2>&1 &
pid=$!
cd "$tmp"
abriu() {
  running "$pid" || falha "o programa terminou sozinho"
  ls -l "/proc/$pid/fd" 2>/dev/null | grep -qF "$banco"
}
wait_until 120 abriu || falha "o programa não abriu $banco em 120 s"
[ "$(stat -c %U "/proc/$pid")" = "$usuario" ] || falha "o programa não roda como $usuario"
privada "$tmp/run/vazerav-firebird"
end_process "$pid" || falha "SIGTERM não encerrou o programa em 60 s"
wait "$pid" && rc=0 || rc=$?
pid=
[ "$rc" -eq 0 ] || falha "o programa terminou com $rc"

# one month, without a runtime folder: the cache folder of the user's home
saida=$("${comum[@]}" "$tmp/gerar_driver" "$tmp/demo" 20 01 "$tmp/saida" 2>"$tmp/erro.log") && rc=0 || rc=$?
[ "$rc" -eq 0 ] || falha "gerar_driver terminou com $rc: $saida $(cat "$tmp/erro.log")"
[ -s "$tmp/saida/empenho.json" ] || falha "empenho.json não gerado: $saida"
privada "$tmp/casa/.cache/vazerav-firebird"

# the database script of the demo folder
"${comum[@]}" bash "$tmp/arvore/scripts/create_db.sh" "$tmp/novo/NOVO.FDB" "$tmp/t.sql" ||
  falha "create_db.sh falhou como $usuario"
[ -s "$tmp/novo/NOVO.FDB" ] || falha "create_db.sh não criou o banco"

# Under Super (the system's mode) the scripts need no shared folder either: a FIREBIRD_LOCK that
# others may add entries to gives way to the user's private folder, nothing made in it; a folder
# of the user's own is used
mkdir -p "$tmp/aberta" "$tmp/propria" "$tmp/run2"
chmod 1777 "$tmp/aberta"
chmod 700 "$tmp/propria" "$tmp/run2"
[ -z "${como[*]}" ] || chown nobody "$tmp/propria" "$tmp/run2"
printf 'SELECT COUNT(*) FROM T;\n' > "$tmp/le_t.sql"
"${comum[@]}" XDG_RUNTIME_DIR="$tmp/run2" FIREBIRD_LOCK="$tmp/aberta" \
  bash "$tmp/arvore/scripts/create_db.sh" "$tmp/novo/NOVO2.FDB" "$tmp/t.sql" >"$tmp/script.log" 2>&1 ||
  falha "create_db.sh com FIREBIRD_LOCK aberta: $(cat "$tmp/script.log")"
"${comum[@]}" XDG_RUNTIME_DIR="$tmp/run2" FIREBIRD_LOCK="$tmp/aberta" \
  bash "$tmp/arvore/scripts/run_sql.sh" "$tmp/novo/NOVO2.FDB" "$tmp/le_t.sql" >"$tmp/script.log" 2>&1 ||
  falha "run_sql.sh com FIREBIRD_LOCK aberta: $(cat "$tmp/script.log")"
[ -z "$(ls -A "$tmp/aberta")" ] || falha "os scripts usaram a pasta aberta: $(ls -A "$tmp/aberta")"
privada "$tmp/run2/vazerav-firebird"
"${comum[@]}" XDG_RUNTIME_DIR="$tmp/run2" FIREBIRD_LOCK="$tmp/propria" \
  bash "$tmp/arvore/scripts/run_sql.sh" "$tmp/novo/NOVO2.FDB" "$tmp/le_t.sql" >"$tmp/script.log" 2>&1 ||
  falha "run_sql.sh com FIREBIRD_LOCK própria: $(cat "$tmp/script.log")"
[ -n "$(ls -A "$tmp/propria")" ] || falha "run_sql.sh não usou a pasta própria $tmp/propria"

# The README's demo corrections (the inline commands of its demo months that name a
# correcoes_janeiro.sql), from the tree: where the server package made the engine's own lock folder, closed to this user, a bare
# isql-fb fails there. Without that folder a bare isql-fb would make it in this user's name: skipped.
if [ -d /tmp/firebird ] && ! "${como[@]}" test -w /tmp/firebird; then
  mapfile -t comandos < <(awk '/^### The demo months/ { dentro = 1; next } /^#/ { dentro = 0 } dentro' "$src/README.md" |
                            tr '\n' ' ' | tr -s ' ' | grep -oE '`[^`]+`' | tr -d '`' |
                            grep -E ' .*correcoes_janeiro\.sql|correcoes_janeiro\.sql.* ')
  [ "${#comandos[@]}" -eq 2 ] || falha "README: esperados 2 comandos de correção, achados: ${comandos[*]}"
  cd "$tmp/arvore"
  for comando in "${comandos[@]}"; do
    "${comum[@]}" bash -c "$comando" >"$tmp/correcao.log" 2>&1 ||
      falha "o comando do README falhou como $usuario: $comando: $(cat "$tmp/correcao.log")"
  done
  # what they mend, read back through the same lock folder
  printf "SELECT 'FONTES=' || COUNT(*) FROM DESDIS WHERE FICHA IN (19402, 19412) AND FONCODIGO = '0110';\n" >"$tmp/le1999.sql"
  printf "SELECT 'VALIDADE=' || DATAFIM FROM DESFORCRC WHERE CODCRC = 25404;\n" >"$tmp/le2024.sql"
  for caso in "1999 FONTES=2" "2024 VALIDADE=2024-04-06"; do
    read -r ano esperado <<<"$caso"
    lido=$("${comum[@]}" bash scripts/run_sql.sh "build/demo/VOVERER_8/ARQ$ano/VOVERER$ano.FDB" "$tmp/le$ano.sql" 2>&1) ||
      falha "leitura de $ano: $lido"
    grep -qF "$esperado" <<<"$lido" || falha "correções de $ano não aplicadas: $lido"
  done
  # Under Classic every process on a database shares one lock folder: the script keeps the
  # engine's (refused here) or FIREBIRD_LOCK's, never the user's private one
  biblioteca=/usr/lib/x86_64-linux-gnu/firebird/3.0
  raiz=$tmp/raiz_classic
  mkdir -p "$raiz/intl" "$tmp/travas"
  for f in "$biblioteca"/*; do
    case "$(basename "$f")" in firebird.conf | intl) continue ;; esac
    ln -s "$(readlink -f "$f")" "$raiz/$(basename "$f")"
  done
  for f in "$biblioteca"/intl/*; do cp "$(readlink -f "$f")" "$raiz/intl/"; done
  { cat "$(readlink -f "$biblioteca/firebird.conf")"; printf '\nServerMode = Classic\n'; } >"$raiz/firebird.conf"
  chmod -R a+rX "$raiz"
  [ -z "${como[*]}" ] || chown nobody "$tmp/travas"
  chmod 700 "$tmp/travas"
  banco1999=build/demo/VOVERER_8/ARQ1999/VOVERER1999.FDB
  lido=$("${comum[@]}" FIREBIRD="$raiz" bash scripts/run_sql.sh "$banco1999" "$tmp/le1999.sql" 2>&1) &&
    falha "Classic sem FIREBIRD_LOCK: a pasta privada foi usada: $lido"
  grep -qF /tmp/firebird <<<"$lido" || falha "Classic sem FIREBIRD_LOCK: $lido"
  lido=$("${comum[@]}" FIREBIRD="$raiz" FIREBIRD_LOCK="$tmp/travas" bash scripts/run_sql.sh "$banco1999" "$tmp/le1999.sql" 2>&1) ||
    falha "Classic com FIREBIRD_LOCK: $lido"
  grep -qF FONTES=2 <<<"$lido" && [ -n "$(ls -A "$tmp/travas")" ] || falha "Classic com FIREBIRD_LOCK: $lido $(ls -A "$tmp/travas")"
  cd "$tmp"
else
  echo "ignorado: as correções do README precisam de /tmp/firebird fechada a $usuario (pacote firebird3.0-server)"
fi
echo ok
