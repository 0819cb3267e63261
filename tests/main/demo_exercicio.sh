# Sourced by the demo exercise tests: demo_exercicio.sh GERAR_DRIVER SOURCE_DIR [DATABASE.FDB ...]
# A private Firebird lock folder, the demo folder made by make_demo.sh (from the build's copies
# given), and `exercicio_acrescentado ANO OUTRO`: the exercise ANO's database exists, and in a
# demo folder made before it existed make_demo.sh adds it, leaving VOVERER.INI and the exercise
# OUTRO's database alone.
set -euo pipefail
driver=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export FIREBIRD_LOCK=$tmp/lock FIREBIRD_TMP=$tmp/lock XDG_RUNTIME_DIR=$tmp/run
mkdir -p "$FIREBIRD_LOCK" "$XDG_RUNTIME_DIR" "$tmp/saida"
chmod 700 "$XDG_RUNTIME_DIR"
falha() { echo "$*"; exit 1; }

demo=$tmp/demo
copias=("${@:3}")
bash "$src/scripts/make_demo.sh" "$demo" "${copias[@]}" >/dev/null

exercicio_acrescentado() {
  local ano=$1 outro=$2
  local db=$demo/VOVERER_8/ARQ$ano/VOVERER$ano.FDB
  local db_outro=$demo/VOVERER_8/ARQ$outro/VOVERER$outro.FDB
  [ -f "$db" ] || falha "VOVERER$ano.FDB não criado"
  rm -rf "$demo/VOVERER_8/ARQ$ano"
  local ini_antes outro_antes
  ini_antes=$(md5sum < "$demo/VOVERER.INI")
  outro_antes=$(md5sum < "$db_outro")
  bash "$src/scripts/make_demo.sh" "$demo" >/dev/null
  [ -f "$db" ] || falha "VOVERER$ano.FDB não acrescentado à pasta antiga"
  [ "$(md5sum < "$demo/VOVERER.INI")" = "$ini_antes" ] || falha "VOVERER.INI mudou"
  [ "$(md5sum < "$db_outro")" = "$outro_antes" ] || falha "VOVERER$outro.FDB mudou"
}
