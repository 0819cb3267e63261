#!/usr/bin/env bash
# Every source file of a src/ folder is named in that folder's README.md (as `name`, `name.h`
# or `name.cpp`). Lists the files that are not and exits non-zero when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
falta=0
while IFS= read -r readme; do
  pasta=$(dirname "$readme")
  for arquivo in "$pasta"/*.cpp "$pasta"/*.h "$pasta"/*.cmake; do
    [ -f "$arquivo" ] || continue
    nome=$(basename "$arquivo")
    raiz=${nome%.*}
    if ! grep -qF -e "\`$raiz\`" -e "\`$nome\`" "$readme"; then
      echo "$pasta/$nome: não consta de $readme"
      falta=1
    fi
  done
done < <(find src -name README.md | sort)
exit "$falta"
