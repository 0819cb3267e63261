#!/usr/bin/env bash
# disco_sem_modos.sh GERAR_DRIVER SOURCE_DIR EXERCISE.FDB CHART.FDB EXERCISE2024.FDB
# A month on a disk that shows one fixed mode for every entry, as a FAT or exFAT pen drive or a
# Windows share mounted without Unix extensions does: a bindfs view (--perms=0755, then 0777) of
# a temporary folder holds the program folder and the target folder. The run writes every file
# of a run on an ordinary folder, byte for byte, and leaves no private folder behind. The mount
# lives in a mount namespace of the test's own. Exit code 77 (skipped, with the reason) where
# there is no FUSE: not root, no bindfs, no /dev/fuse.
set -euo pipefail
ignora() { echo "ignorado: $*"; exit 77; }
if [ "${1:-}" != --dentro ]; then
  [ "$(id -u)" -eq 0 ] || ignora "montar uma pasta FUSE pede o superusuário"
  command -v bindfs >/dev/null 2>&1 || ignora "sem bindfs (pacote de teste de scripts/deps.sh)"
  [ -c /dev/fuse ] || ignora "sem /dev/fuse"
  command -v unshare >/dev/null 2>&1 || ignora "sem unshare (util-linux)"
  exec unshare -m --propagation private bash "$0" --dentro "$@"
fi
shift
driver=$1
src=$2
tmp=$(mktemp -d)
trap 'for m in "$tmp"/disco-*; do umount -l "$m" 2>/dev/null || true; done; rm -rf "$tmp"' EXIT
export FIREBIRD_LOCK=$tmp/lock FIREBIRD_TMP=$tmp/lock XDG_RUNTIME_DIR=$tmp/run
mkdir -p "$FIREBIRD_LOCK" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
falha() { echo "$*"; exit 1; }

# the run on an ordinary folder: what the mounted one must write too
bash "$src/scripts/make_demo.sh" "$tmp/demo" "$3" "$4" "$5" >/dev/null || falha "make_demo.sh falhou"
mkdir "$tmp/saida"
out=$(QT_QPA_PLATFORM=offscreen "$driver" "$tmp/demo" 20 01 "$tmp/saida") && rc=0 || rc=$?
[ "$rc" -eq 0 ] || falha "gerar_driver terminou com $rc: $out"
esperados=$(cd "$tmp/saida" && ls -A | sort)
[ "$(wc -l <<<"$esperados")" -gt 10 ] || falha "a execução comum gerou poucos arquivos: $esperados"

for modo in 0755 0777; do
  fundo=$tmp/fundo-$modo
  disco=$tmp/disco-$modo
  mkdir "$fundo" "$disco"
  bindfs --perms="$modo" "$fundo" "$disco" || ignora "bindfs não montou (sem FUSE aqui?)"
  [ "$(stat -c %a "$disco")" = "${modo#0}" ] || falha "a montagem não mostra $modo: $(stat -c %a "$disco")"
  cp -a "$tmp/demo" "$disco/demo"
  mkdir "$disco/saida"
  # an older file of a former run, replaced by this one
  printf '[]' > "$disco/saida/acaogoverno.json"
  out=$(QT_QPA_PLATFORM=offscreen "$driver" "$disco/demo" 20 01 "$disco/saida") && rc=0 || rc=$?
  [ "$rc" -eq 0 ] || falha "$modo: gerar_driver terminou com $rc: $out"
  grep -q '^mensagem: \(Existem Arquivos Gerados com Erro!\|Arquivos Gerados com Sucesso!\)' <<<"$out" \
    || falha "$modo: mensagem errada: $out"
  gerados=$(cd "$disco/saida" && ls -A | sort)
  [ "$gerados" = "$esperados" ] || falha "$modo: arquivos diferentes: $(diff <(echo "$esperados") <(echo "$gerados"))"
  for f in $esperados; do
    [ "$f" = LOG_ERROS.XML ] && continue # its rows carry the time of the run
    cmp -s "$tmp/saida/$f" "$disco/saida/$f" || falha "$modo: $f difere do gerado numa pasta comum"
  done
  restos=$(find "$fundo" -name '.vazerav-*')
  [ -z "$restos" ] || falha "$modo: pastas privadas deixadas: $restos"
  umount "$disco"
done
echo ok
