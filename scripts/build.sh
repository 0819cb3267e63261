#!/usr/bin/env bash
# build.sh [--tests] [TARGET...]
# Installs what the build and the program need (scripts/deps.sh; with --tests, the tests' own
# packages too, as scripts/test.sh asks), configures and builds into build/ (Ninja, ccache when
# present): the targets given, else everything.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = --tests ]; then
  shift
  bash scripts/deps.sh --tests
else
  bash scripts/deps.sh
fi
jobs=$(nproc 2>/dev/null || echo 2)
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
if [ $# -gt 0 ]; then
  cmake --build build -j "$jobs" --target "$@"
else
  cmake --build build -j "$jobs"
fi
