#!/usr/bin/env bash
# Installs what is missing, builds the program (not the tests: scripts/test.sh builds them),
# creates the demo suite folder when it does not exist yet and starts the program from it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh VAZERAV2018
bash scripts/make_demo.sh build/demo
bash scripts/make_demo_anexo15.sh build/demo
if [ ! -x build/VAZERAV2018 ]; then
  echo "Pasta de demonstração pronta em build/demo; ainda não há janela principal para iniciar."
  exit 0
fi
# The program finds its files in its own folder: run a copy placed there.
cp -f build/VAZERAV2018 build/demo/VAZERAV2018
exec build/demo/VAZERAV2018 "$@"
