#!/usr/bin/env bash
# make_demo_anexo15.sh [FOLDER]  (default build/demo)
# Puts the demo's copy of the court's Anexo XV workbook ("Anexo XV 2025.xls": the template of
# the tests, sheets of 2025) in the demo folder when it is missing. LibreOffice, run without a
# window on a profile of its own, converts it to Excel 97-2003. A failure only warns.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
demo=${1:-$root/build/demo}
dest="$demo/Anexo XV 2025.xls"
[ -f "$dest" ] && exit 0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if timeout 300 soffice --headless --norestore "-env:UserInstallation=file://$tmp/perfil" \
     --convert-to "xls:MS Excel 97" --outdir "$tmp" "$root/tests/fixtures/screens/anexo15_modelo.fods" \
     >"$tmp/saida.log" 2>&1 && [ -f "$tmp/anexo15_modelo.xls" ]; then
  mv "$tmp/anexo15_modelo.xls" "$dest"
  echo "Planilha do Anexo XV de demonstração criada: $dest"
else
  echo "Aviso: a planilha do Anexo XV de demonstração não foi criada (LibreOffice):" >&2
  cat "$tmp/saida.log" >&2
fi
exit 0
