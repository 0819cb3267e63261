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
# umask 022: run as root, the office creates the installation's extension cache, which every
# user's office must read; its files here stay private in the temporary folder
if (umask 022 && TMPDIR=$tmp timeout 300 soffice --headless --norestore "-env:UserInstallation=file://$tmp/perfil" \
     --convert-to "xls:MS Excel 97" --outdir "$tmp" "$root/tests/fixtures/screens/anexo15_modelo.fods") \
     >"$tmp/saida.log" 2>&1 && [ -f "$tmp/anexo15_modelo.xls" ]; then
  mv "$tmp/anexo15_modelo.xls" "$dest"
  echo "Planilha do Anexo XV de demonstração criada: $dest"
  exit 0
fi
# an office that cannot read that cache (made private by an older run as root) aborts with a
# long trace: the cause in one line instead
programa=$(readlink -f "$(command -v soffice 2>/dev/null || echo /usr/lib/libreoffice/program/soffice)")
cache=$(readlink -f "$(dirname "$programa")/../share/uno_packages/cache" 2>/dev/null || true)
if [ -n "$cache" ] && [ -d "$cache" ] \
   && [ -n "$(find "$cache" \( -type d \( ! -readable -o ! -executable \) \) -o \( -type f ! -readable \) 2>/dev/null | head -n 1)" ]; then
  echo "Aviso: a planilha do Anexo XV de demonstração não foi criada: a pasta de extensões compartilhadas do LibreOffice \"$cache\" não pode ser lida por este usuário; peça ao administrador do computador que a libere a todos os usuários: chmod -R a+rX $cache" >&2
else
  echo "Aviso: a planilha do Anexo XV de demonstração não foi criada (LibreOffice):" >&2
  cat "$tmp/saida.log" >&2
fi
exit 0
