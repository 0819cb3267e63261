#!/usr/bin/env bash
# format.sh [--check]
# Formats every C++ source of src/, tests/ and bench/ with clang-format and the project's
# .clang-format; with --check it changes nothing, lists the files that drift and fails on any.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
  echo "clang-format não está instalado (bash scripts/deps.sh --tests o instala)." >&2
  exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t arquivos < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h')
else
  mapfile -t arquivos < <(find src tests bench \( -name '*.cpp' -o -name '*.h' \) | sort)
fi
if [ "${1:-}" = "--check" ]; then
  fora=$( (clang-format --dry-run -Werror "${arquivos[@]}" 2>&1 || true) | { grep -oE '^[^: ]+\.(cpp|h):' || true; } |
          sort -u | tr -d ':')
  if [ -n "$fora" ]; then
    printf 'fora do formato (bash scripts/format.sh corrige): %s\n' $fora
    exit 1
  fi
  exit 0
fi
clang-format -i "${arquivos[@]}"
