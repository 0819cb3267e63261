#!/usr/bin/env bash
# plugins_pasta.sh PROGRAM PLUGIN QT_PLATFORMS SOURCE_DIR EXERCISE.FDB CHART.FDB EXERCISE2024.FDB
# A program folder that others may write runs none of their code through Qt. PLUGIN is a
# platform theme ("plantado") that leaves a mark when loaded; the program starts offscreen from
# a demo folder with QT_QPA_PLATFORMTHEME=plantado and runs until its database is open:
#   - the plugin in the user's own QT_PLUGIN_PATH: loaded (the user's choice, and the mark works);
#   - the plugin in the program's folder (platformthemes/): never loaded;
#   - a qt.conf in the program's folder naming another folder as Qt's (its plugins/ holds the
#     plugin and Qt's platform plugins, QT_PLATFORMS): never read;
# and each time Qt's own offscreen platform plugin loads (the program runs).
set -euo pipefail
prog=$1
plugin=$2
plataformas=$3
src=$4
source "$src/tests/support/wait.sh"
tmp=$(cd "$(mktemp -d)" && pwd -P)
pid=
trap '[ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true; rm -rf "$tmp"' EXIT
export FIREBIRD_LOCK=$tmp/lock FIREBIRD_TMP=$tmp/lock XDG_RUNTIME_DIR=$tmp/run
mkdir -p "$FIREBIRD_LOCK" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
(cd "$tmp" && bash "$src/scripts/make_demo.sh" demo "$5" "$6" "$7" >/dev/null)
demo=$tmp/demo
cp "$prog" "$demo/VAZERAV2018"
banco=$demo/VOVERER_8/ARQ2025/VOVERER2025.FDB
export QT_QPA_PLATFORM=offscreen QT_QPA_PLATFORMTHEME=plantado PLANTADO_MARCA=$tmp/marca
unset QT_PLUGIN_PATH QT_QPA_PLATFORM_PLUGIN_PATH
# a working folder that is not the program's
cd "$tmp"

abriu() {
  if ! running "$pid"; then
    wait "$pid" && rc=0 || rc=$?
    echo "$caso: o programa terminou sozinho (código $rc):"; cat "$tmp/saida.log"
    exit 1
  fi
  local fd
  for fd in "/proc/$pid/fd/"*; do
    [ "$(readlink "$fd" 2>/dev/null)" != "$banco" ] || return 0
  done
  return 1
}

# runs the program until its database is open and it has ended on SIGTERM; $1: "sim" when the
# plugin must have been loaded, "nao" when never
roda() {
  local esperado=$1
  shift
  rm -f "$tmp/marca"
  env "$@" "$demo/VAZERAV2018" >"$tmp/saida.log" 2>&1 &
  pid=$!
  # Qt loads the platform and its theme when the application object is made, long before
  if ! wait_until 120 abriu; then
    echo "$caso: o banco não foi aberto em 120 s:"; cat "$tmp/saida.log"; exit 1
  fi
  end_process "$pid" || { echo "$caso: SIGTERM não encerrou o programa em 60 s"; exit 1; }
  wait "$pid" || true
  pid=
  if [ "$esperado" = sim ] && [ ! -s "$tmp/marca" ]; then
    echo "$caso: o plugin não foi carregado:"; cat "$tmp/saida.log"; exit 1
  fi
  if [ "$esperado" = nao ] && [ -e "$tmp/marca" ]; then
    echo "$caso: o programa carregou o plugin de outra pessoa"; exit 1
  fi
}

caso="QT_PLUGIN_PATH do usuário"
mkdir -p "$tmp/usuario/platformthemes"
cp "$plugin" "$tmp/usuario/platformthemes/"
roda sim QT_PLUGIN_PATH="$tmp/usuario"

caso="plugin na pasta do programa"
mkdir "$demo/platformthemes"
cp "$plugin" "$demo/platformthemes/"
roda nao
rm -r "$demo/platformthemes"

caso="qt.conf na pasta do programa"
mkdir -p "$tmp/membro/plugins/platformthemes"
cp "$plugin" "$tmp/membro/plugins/platformthemes/"
ln -s "$plataformas" "$tmp/membro/plugins/platforms"
printf '[Paths]\nPrefix=%s\nPlugins=plugins\n' "$tmp/membro" >"$demo/qt.conf"
roda nao
echo ok
