#!/usr/bin/env bash
# segunda_copia.sh PROGRAM GERAR_DRIVER SOURCE_DIR EXERCISE.FDB CHART.FDB EXERCISE2024.FDB EXERCISE1999.FDB
# Two copies on one database, by the engine's ServerMode.
# Super (the system's firebird.conf): without FIREBIRD_LOCK the program gives the embedded engine
# a private lock folder of the user's own (mode 0700, under the runtime folder). The database
# file stays exclusive all the same: while the program holds the demo's database, a second copy
# (the test driver, which starts the same data module) is refused, with a lock folder of its own
# and with the same one, says in Portuguese that the database is open in another program and
# ends; once the program has left, the driver runs a month on it. The same private folder in
# place of a FIREBIRD_LOCK that others may change (the README's folder of the database's group,
# with a colleague's links at the lock files' names): a user's month and root's leave it and the
# files the links lead to as they were.
# Classic and SuperClassic (a firebird.conf of the test's own, through FIREBIRD): the engine
# shares the file and coordinates processes only through the lock folder. Each mode runs the same
# rows: two users' programs with one shared FIREBIRD_LOCK of the database's group each see the
# other's attachment; a colleague's 0777 folder, the user's own 0700 folder on a database its
# group may write, a good folder under one anyone may write, a folder the user cannot use and a
# missing /tmp/firebird are refused before
# the engine runs, naming the folder, its owner and mode (a lock-file link planted in the
# colleague's folder leaves its target as it was; nothing is made in /tmp). In every mode a lock
# file the user cannot open is named, not the database; an engine configuration that cannot be
# read is named too, and so are the server's package removed and its engine alone missing (a
# mount namespace hides their files). The two-user rows run as root (setpriv to daemon and
# nobody); elsewhere they are skipped.
set -euo pipefail
prog=$1
driver=$2
src=$3
source "$src/tests/support/wait.sh"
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

# whether process $1 holds the database; the test fails at once when it has ended
abriu() {
  running "$1" || falha "o programa $1 terminou sozinho"
  ls -l "/proc/$1/fd" 2>/dev/null | grep -qF "$banco"
}
segura() { # waits until process $1 holds the database
  wait_until 120 abriu "$1" || falha "o programa $1 não abriu $banco em 120 s"
}

XDG_RUNTIME_DIR=$tmp/run1 "$tmp/demo/VAZERAV2018" >"$tmp/programa.log" 2>&1 &
pid=$!
segura "$pid"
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

end_process "$pid" || falha "SIGTERM não encerrou o programa em 60 s"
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
# a folder outside the test's, which the database's group may write: only root changes it
fora=$(cd "$(mktemp -d)" && pwd -P)
trap 'rm -rf "$tmp" "$fora"' EXIT
chmod 755 "$fora"
mkdir -p "$tmp/casa_a" "$tmp/casa_b" "$tmp/run_a" "$tmp/run_b" "$tmp/travas_root" "$tmp/saida2"
rm -rf "$tmp/saida"/*
chown -R nobody:"$grupo" "$tmp"
chmod -R g+rwX "$tmp"
chown daemon "$tmp/casa_a" "$tmp/run_a"
chmod 700 "$tmp/run_a" "$tmp/run_b"
chown root:root "$tmp/travas_root"
chmod 700 "$tmp/travas_root"
"${como_b[@]}" test -w "$banco" || falha "nobody não alcança $banco"

# configuration roots of the test's own, one per shared mode: links to the package's files, intl/
# a copy, firebird.conf with the mode
biblioteca=/usr/lib/x86_64-linux-gnu/firebird/3.0
faz_raiz() { # faz_raiz FOLDER MODE
  mkdir -p "$1/intl"
  for f in "$biblioteca"/*; do
    case "$(basename "$f")" in firebird.conf | intl) continue ;; esac
    ln -s "$(readlink -f "$f")" "$1/$(basename "$f")"
  done
  for f in "$biblioteca"/intl/*; do cp "$(readlink -f "$f")" "$1/intl/"; done
  { cat "$(readlink -f "$biblioteca/firebird.conf")"; printf '\nServerMode = %s\n' "$2"; } > "$1/firebird.conf"
  chown -R root:root "$1"
  chmod -R a+rX "$1"
}

limpo=(env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin QT_QPA_PLATFORM=offscreen)
# setpriv and env exec: $! is the program itself
usuario_a=("${como_a[@]}" "${limpo[@]}" HOME="$tmp/casa_a" XDG_RUNTIME_DIR="$tmp/run_a")
usuario_b=("${como_b[@]}" "${limpo[@]}" HOME="$tmp/casa_b" XDG_RUNTIME_DIR="$tmp/run_b")
pids=()
trap 'for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done; rm -rf "$tmp" "$fora"' EXIT
encerra() {
  for p in "${pids[@]}"; do
    end_process "$p" || falha "SIGTERM não encerrou o programa $p em 60 s"
    wait "$p" 2>/dev/null || true
  done
  pids=()
}
# whether user $1's isql sees the attachment of every program of pids
ve_todos() {
  lista=$("${quem[@]}" "${motor[@]}" FIREBIRD_LOCK="$travas" isql-fb -q -user SYSDBA "$banco" \
            <<<'select mon$server_pid from mon$attachments;' 2>&1) || falha "$modo: isql-fb ($1): $lista"
  for p in "${pids[@]}"; do grep -qw "$p" <<<"$lista" || return 1; done
}
# recusado ROW PROGRAM_ENV... -- TEXT...: nobody's run is refused with every TEXT, and writes nothing;
# `envolto` runs before it (root's, as a mount namespace)
envolto=()
recusado() {
  local linha=$1 ambiente=() trecho
  shift
  while [ "$1" != -- ]; do ambiente+=("$1"); shift; done
  shift
  saida=$("${envolto[@]}" "${usuario_b[@]}" "${ambiente[@]}" "$tmp/gerar_driver" "$tmp/demo" 20 01 "$tmp/saida2" \
            2>"$tmp/erro.log") \
    && rc=0 || rc=$?
  [ "$rc" -eq 1 ] || falha "$linha: gerar_driver terminou com $rc: $saida"
  for trecho in "$@"; do
    grep -qF -- "$trecho" <<<"$saida" || falha "$linha: falta \"$trecho\" em: $saida"
  done
  [ -z "$(ls -A "$tmp/saida2")" ] || falha "$linha: arquivos gerados por uma cópia recusada"
}
# the engine's lock file of a database: fb_lock_ and its device and inode as 8 bytes each,
# least significant first, in hex
nome_trava() {
  local n
  for n in $(stat -L -c '%d %i' "$1"); do
    printf '%016x' "$n" | sed 's/../& /g' | awk '{for (i = NF; i >= 1; i--) printf "%s", $i}'
  done | sed 's/^/fb_lock_/'
}

for modo in Classic SuperClassic; do
  raiz=$tmp/raiz_$modo
  faz_raiz "$raiz" "$modo"
  motor=(FIREBIRD="$raiz")

  # one shared lock folder of the database's group, owned by root, sticky as the README makes
  # it: both programs hold the database, and each user sees both attachments
  travas=$tmp/travas_$modo
  mkdir "$travas" && chown root:"$grupo" "$travas" && chmod 3770 "$travas"
  "${usuario_a[@]}" "${motor[@]}" FIREBIRD_LOCK="$travas" "$tmp/demo/VAZERAV2018" >"$tmp/programa.log" 2>&1 &
  pids+=($!)
  segura "${pids[0]}"
  "${usuario_b[@]}" "${motor[@]}" FIREBIRD_LOCK="$travas" "$tmp/demo/VAZERAV2018" >>"$tmp/programa.log" 2>&1 &
  pids+=($!)
  segura "${pids[1]}"
  # a program holds the file a moment before its attachment answers the monitoring tables
  for u in a b; do
    [ "$u" = a ] && quem=("${usuario_a[@]}") || quem=("${usuario_b[@]}")
    wait_until 60 ve_todos "$u" || falha "$modo: o usuário $u não vê as conexões dos programas ${pids[*]}: $lista"
  done
  encerra

  # a colleague's folder that anyone may write, with links planted at the lock files' names to
  # private files of this user: refused before the engine touches them
  alheia=$tmp/alheia_$modo
  mkdir "$alheia" && chown daemon:daemon "$alheia" && chmod 0777 "$alheia"
  for alvo in segredo_init segredo_trava; do
    printf '0123456789' > "$tmp/casa_b/$alvo"
    chown nobody "$tmp/casa_b/$alvo" && chmod 600 "$tmp/casa_b/$alvo"
    cp -p "$tmp/casa_b/$alvo" "$tmp/$alvo.original"
  done
  "${como_a[@]}" ln -s "$tmp/casa_b/segredo_init" "$alheia/fb_init"
  "${como_a[@]}" ln -s "$tmp/casa_b/segredo_trava" "$alheia/$(nome_trava "$banco")"
  recusado "$modo, pasta 0777 de outro usuário" "${motor[@]}" FIREBIRD_LOCK="$alheia" -- \
    "ServerMode = $modo" "Pasta de travas: $alheia (indicada na variável de ambiente FIREBIRD_LOCK)" \
    "Dono: daemon, grupo daemon, modo 0777" "pertence a outro usuário (daemon)" "O Sistema será finalizado."
  for alvo in segredo_init segredo_trava; do
    cmp -s "$tmp/casa_b/$alvo" "$tmp/$alvo.original" || falha "$modo: o arquivo $alvo mudou pelo link plantado"
    [ "$(stat -c %U:%a "$tmp/casa_b/$alvo")" = nobody:600 ] || falha "$modo: $alvo: $(stat -c %U:%a "$tmp/casa_b/$alvo")"
  done

  # a writer of the database (daemon) puts a link at this database's lock table's name in the
  # shared folder, to a private file of nobody's, then to a file not yet made: nobody's run is
  # refused naming the link and its owner, and neither file is touched or made
  trava=$travas/$(nome_trava "$banco")
  for alvo in segredo_trava nova_trava; do
    rm -f "$trava"
    "${como_a[@]}" ln -s "$tmp/casa_b/$alvo" "$trava"
    recusado "$modo, link de daemon para $alvo" "${motor[@]}" FIREBIRD_LOCK="$travas" -- \
      "a entrada $trava, no nome de um arquivo de travas do Firebird, é um link simbólico para $tmp/casa_b/$alvo (dono daemon" \
      "A base de dados não foi aberta." "O Sistema será finalizado."
  done
  rm -f "$trava"
  cmp -s "$tmp/casa_b/segredo_trava" "$tmp/segredo_trava.original" || falha "$modo: segredo_trava mudou pelo link"
  [ "$(stat -c %U:%a "$tmp/casa_b/segredo_trava")" = nobody:600 ] || falha "$modo: segredo_trava: $(stat -c %U:%a "$tmp/casa_b/segredo_trava")"
  [ ! -e "$tmp/casa_b/nova_trava" ] || falha "$modo: nova_trava criado pelo link"

  # root with that folder, which the database's group may change: refused before the engine runs
  mkdir -p "$tmp/casa_root" "$tmp/run_root"
  chmod 700 "$tmp/run_root"
  antes=$(ls -l "$travas")
  saida=$("${limpo[@]}" HOME="$tmp/casa_root" XDG_RUNTIME_DIR="$tmp/run_root" "${motor[@]}" FIREBIRD_LOCK="$travas" \
            "$tmp/gerar_driver" "$tmp/demo" 20 01 "$tmp/saida2" 2>"$tmp/erro.log") && rc=0 || rc=$?
  [ "$rc" -eq 1 ] || falha "$modo, root: gerar_driver terminou com $rc: $saida"
  for trecho in "Motivo: este programa está sendo executado como root, e a pasta de travas $travas" \
                "pode ser alterada pelo grupo" "não como root"; do
    grep -qF -- "$trecho" <<<"$saida" || falha "$modo, root: falta \"$trecho\" em: $saida"
  done
  [ "$(ls -l "$travas")" = "$antes" ] || falha "$modo, root: a pasta de travas mudou: $(ls -l "$travas")"
  [ -z "$(ls -A "$tmp/saida2")" ] || falha "$modo, root: arquivos gerados"

  # the user's own 0700 folder while the database's group may write it: refused
  propria=$tmp/propria_$modo
  mkdir "$propria" && chown nobody "$propria" && chmod 0700 "$propria"
  recusado "$modo, pasta 0700 do usuário" "${motor[@]}" FIREBIRD_LOCK="$propria" -- \
    "Pasta de travas: $propria" "modo 0700" "outros usuários também podem gravar a base de dados"
  [ -z "$(ls -A "$propria")" ] || falha "$modo: o motor usou a pasta 0700 do usuário"

  # a good folder under one that anyone may write without the sticky bit: whoever may rename it
  # may swap it, so it is refused before the engine uses it
  aberta=$tmp/aberta_$modo
  mkdir -p "$aberta/travas" && chmod 0777 "$aberta" && chown root:"$grupo" "$aberta/travas" && chmod 2770 "$aberta/travas"
  recusado "$modo, pasta de travas sob uma pasta aberta" "${motor[@]}" FIREBIRD_LOCK="$aberta/travas" -- \
    "Pasta de travas: $aberta/travas" \
    "a pasta $aberta, no caminho da pasta de travas (dono root, grupo root, modo 0777), pode ser alterada por qualquer usuário"
  [ -z "$(ls -A "$aberta/travas")" ] || falha "$modo: o motor usou a pasta sob uma pasta aberta"

  # a folder named in FIREBIRD_LOCK that nobody cannot use: refused before the engine, naming it
  recusado "$modo, FIREBIRD_LOCK alheia" "${motor[@]}" FIREBIRD_LOCK="$tmp/travas_root" -- \
    "Pasta de travas: $tmp/travas_root (indicada na variável de ambiente FIREBIRD_LOCK)" \
    "este usuário não pode ler e gravar na pasta de travas"

  # no /tmp/firebird yet (an empty /tmp in a mount namespace of this row's own, the test's folder
  # bound back in place): nobody, without FIREBIRD_LOCK, is refused and creates nothing there
  if unshare -m true 2>/dev/null; then
    # shellcheck disable=SC2016
    saida=$(unshare -m bash -c '
      set -e
      tmp=$1; shift
      mount --make-rprivate /
      mount --bind "$tmp" /mnt
      mount -t tmpfs -o mode=1777 tmpfs /tmp
      mkdir -p "$tmp" && mount --bind /mnt "$tmp"
      antes=$(ls -A /tmp)
      "$@" 2>/dev/null && rc=0 || rc=$?
      echo "rc=$rc"
      [ ! -e /tmp/firebird ] && [ "$(ls -A /tmp)" = "$antes" ] && echo "/tmp intacta" || { echo "/tmp:"; ls -la /tmp; }
    ' - "$tmp" "${usuario_b[@]}" "${motor[@]}" "$tmp/gerar_driver" "$tmp/demo" 20 01 "$tmp/saida2")
    for trecho in "ServerMode = $modo" "Pasta de travas: /tmp/firebird (a do próprio Firebird" \
                  "a pasta de travas não existe" "rc=1" "/tmp intacta"; do
      grep -qF -- "$trecho" <<<"$saida" || falha "$modo sem /tmp/firebird: falta \"$trecho\" em: $saida"
    done
  else
    echo "ignorado: sem unshare -m, a linha $modo sem /tmp/firebird não roda"
  fi
done

# a lock file in a good folder that this user cannot open (an administrator's isql-fb run as root
# there leaves it to firebird:firebird 0660): the message names that file, not the database, in
# every mode (under Super a folder only the user may change, else the private one is used)
for modo in Classic SuperClassic Super; do
  if [ "$modo" = Super ]; then
    motor=()
    travas=$fora/init_$modo
    mkdir "$travas" && chown nobody "$travas" && chmod 0700 "$travas"
  else
    motor=(FIREBIRD="$tmp/raiz_$modo")
    travas=$tmp/init_$modo
    mkdir "$travas" && chown root:"$grupo" "$travas" && chmod 2770 "$travas"
  fi
  : > "$travas/fb_init" && chown firebird:firebird "$travas/fb_init" && chmod 0660 "$travas/fb_init"
  recusado "$modo, fb_init do firebird" "${motor[@]}" FIREBIRD_LOCK="$travas" -- \
    "o Firebird não pôde abrir o arquivo de travas $travas/fb_init (dono firebird, grupo firebird, modo 0660)" \
    "da sua pasta de travas $travas (indicada na variável de ambiente FIREBIRD_LOCK)"
  grep -qF "não foi encontrado ou não pôde ser aberto" <<<"$saida" && falha "$modo: fb_init culpa a base de dados: $saida"
done

# Super's engine refuses a FIREBIRD_LOCK that nobody cannot use (root's alone): the message names
# the folder
mkdir "$fora/travas_root" && chmod 700 "$fora/travas_root"
recusado "Super, FIREBIRD_LOCK alheia" FIREBIRD_LOCK="$fora/travas_root" -- \
  "não pôde usar a sua pasta de travas $fora/travas_root (indicada na variável de ambiente FIREBIRD_LOCK)"

# the engine's configuration it cannot read: FIREBIRD naming a missing folder, a firebird.conf
# this user cannot read; each named before the database is opened
recusado "FIREBIRD ausente" FIREBIRD="$tmp/nao_existe" FIREBIRD_LOCK="$tmp/travas_Classic" -- \
  "a pasta de configuração do Firebird $tmp/nao_existe, indicada na variável de ambiente FIREBIRD, não existe" \
  "Corrija ou remova a variável de ambiente FIREBIRD"
grep -qF "335544325" <<<"$saida" && falha "FIREBIRD ausente: erro do motor em vez da configuração: $saida"
grep -qF "legível" <<<"$saida" && falha "FIREBIRD ausente: conselho sobre um arquivo de uma pasta que não existe: $saida"
faz_raiz "$tmp/raiz_fechada" Classic
chmod 600 "$tmp/raiz_fechada/firebird.conf"
recusado "firebird.conf ilegível" FIREBIRD="$tmp/raiz_fechada" FIREBIRD_LOCK="$tmp/travas_Classic" -- \
  "o arquivo de configuração do Firebird $tmp/raiz_fechada/firebird.conf" \
  "não pode ser lido por este usuário: o usuário não tem permissão de acesso à pasta ou ao arquivo" \
  "deixe o arquivo $tmp/raiz_fechada/firebird.conf legível"

# Super keeps each database file to one process and needs no shared folder: the README's folder of
# the database's group in FIREBIRD_LOCK (which /etc/environment gives root's sessions too), with a
# colleague's links at the names of the lock files the engine opens by name, is left alone. A
# user's month and then root's each run in their private folder, and the files the links lead to
# stay as they were (the one not made yet is never made).
travas=$tmp/travas_Super
mkdir "$travas" && chown root:"$grupo" "$travas" && chmod 3770 "$travas"
for alvo in segredo_init segredo_trava segredo_monitor; do
  printf '0123456789' > "$tmp/casa_b/$alvo"
  chown nobody "$tmp/casa_b/$alvo" && chmod 600 "$tmp/casa_b/$alvo"
  cp -p "$tmp/casa_b/$alvo" "$tmp/$alvo.original"
done
trava=$(nome_trava "$banco")
"${como_a[@]}" ln -s "$tmp/casa_b/segredo_init" "$travas/fb_init"
"${como_a[@]}" ln -s "$tmp/casa_b/segredo_trava" "$travas/$trava"
"${como_a[@]}" ln -s "$tmp/casa_b/segredo_monitor" "$travas/fb12_monitor_${trava#fb_lock_}"
"${como_a[@]}" ln -s "$tmp/casa_b/nova_trava" "$travas/fb12_trace"
antes=$(ls -l "$travas")
mkdir -p "$tmp/casa_root" "$tmp/run_root" "$tmp/saida_usuario" "$tmp/saida_root"
chmod 700 "$tmp/run_root"
chown nobody "$tmp/saida_usuario"
for quem in usuario root; do
  rm -rf "$tmp/run_b/vazerav-firebird" "$tmp/run_root/vazerav-firebird"
  if [ "$quem" = usuario ]; then
    privada_de=$tmp/run_b
    saida=$("${usuario_b[@]}" FIREBIRD_LOCK="$travas" "$tmp/gerar_driver" "$tmp/demo" 20 01 "$tmp/saida_$quem" 2>&1) &&
      rc=0 || rc=$?
  else
    privada_de=$tmp/run_root
    saida=$("${limpo[@]}" HOME="$tmp/casa_root" XDG_RUNTIME_DIR="$tmp/run_root" FIREBIRD_LOCK="$travas" \
              "$tmp/gerar_driver" "$tmp/demo" 20 01 "$tmp/saida_$quem" 2>&1) && rc=0 || rc=$?
  fi
  [ "$rc" -eq 0 ] || falha "Super, pasta do grupo ($quem): gerar_driver terminou com $rc: $saida"
  [ -s "$tmp/saida_$quem/empenho.json" ] || falha "Super, pasta do grupo ($quem): empenho.json não gerado: $saida"
  [ -n "$(ls -A "$privada_de/vazerav-firebird" 2>/dev/null)" ] ||
    falha "Super, pasta do grupo ($quem): o motor não usou a pasta privada $privada_de/vazerav-firebird"
  [ "$(ls -l "$travas")" = "$antes" ] || falha "Super, pasta do grupo ($quem): a pasta mudou: $(ls -l "$travas")"
  for alvo in segredo_init segredo_trava segredo_monitor; do
    cmp -s "$tmp/casa_b/$alvo" "$tmp/$alvo.original" || falha "Super ($quem): $alvo mudou pelo link plantado"
    [ "$(stat -c %U:%a "$tmp/casa_b/$alvo")" = nobody:600 ] ||
      falha "Super ($quem): $alvo: $(stat -c %U:%a "$tmp/casa_b/$alvo")"
  done
  [ ! -e "$tmp/casa_b/nova_trava" ] || falha "Super ($quem): nova_trava criado pelo link"
done

# the server's package removed (seen through a mount namespace): the installation's folder keeps
# the client library's message file, its firebird.conf link and its engine go; then the engine
# alone missing, firebird.conf there (without the engine the library sends a local database to a
# server on localhost). Both named before the database is opened, with the package to reinstall.
if ! unshare -m true 2>/dev/null; then
  echo "ignorado: o pacote do servidor removido (sem namespace de montagem)"
  echo ok
  exit 0
fi
mkdir -p "$tmp/sem_servidor" "$tmp/sem_motor"
cp "$biblioteca/firebird.msg" "$tmp/sem_servidor/"
chmod -R a+rX "$tmp/sem_servidor" "$tmp/sem_motor"
motor_do_pacote=$biblioteca/plugins/libEngine12.so
# montado PASTA NO_LUGAR_DE: the mount that hides the package's files
montado() { envolto=(unshare -m sh -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' sh "$1" "$2"); }
montado "$tmp/sem_servidor" "$biblioteca"
recusado "pacote do servidor removido" -- \
  "A configuração do Firebird deste computador não pôde ser lida" \
  "Falta também o motor do Firebird, o arquivo $motor_do_pacote." \
  "Peça ao administrador do computador que reinstale o Firebird (no Debian, o pacote firebird3.0-server-core): a pasta $biblioteca não tem o arquivo firebird.conf, e o motor do Firebird $motor_do_pacote não existe."
grep -qF "legível" <<<"$saida" && falha "pacote removido: conselho sobre um arquivo que não existe: $saida"
montado "$tmp/sem_motor" "$biblioteca/plugins"
recusado "motor ausente" -- \
  "Falta o motor do Firebird deste computador, o arquivo $motor_do_pacote, que abre as bases de dados locais: sem ele, a base de dados $banco não será aberta." \
  "reinstale o Firebird (no Debian, o pacote firebird3.0-server-core): o motor do Firebird $motor_do_pacote não existe."
grep -qiE "network|servidor|localhost" <<<"$saida" && falha "motor ausente: culpa um servidor: $saida"
envolto=()
echo ok
