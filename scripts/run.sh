#!/usr/bin/env bash
# Installs what is missing, builds the program and its Anexo XV module (not the tests:
# scripts/test.sh builds them), makes the demo program folder build/demo (make_demo_program.sh:
# the demo suite when it does not exist yet, the program and the module beside it) and starts
# the program from it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh VAZERAV2018 anexo15_uno
bash scripts/make_demo_program.sh build/demo
exec build/demo/VAZERAV2018 "$@"
