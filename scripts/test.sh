#!/usr/bin/env bash
# Installs what is missing (the tests' own packages too), builds and runs every test; non-zero
# on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
# one look at the packages (build.sh makes it): what cannot be installed is said once
bash scripts/build.sh --tests
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600
