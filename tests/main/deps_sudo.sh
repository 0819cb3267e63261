#!/usr/bin/env bash
# deps_sudo.sh SOURCE_DIR
# scripts/deps.sh with every package missing, on stand-ins for dpkg-query, id, sudo and apt-get:
# as root apt-get runs directly; as another user it runs through sudo, non-interactive, and the
# script says so; without sudo it names the packages and fails, installing nothing.
set -euo pipefail
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
falha() { echo "$*"; exit 1; }
mkdir "$tmp/bin"
faz() { printf '#!/usr/bin/env bash\n%s\n' "$2" > "$tmp/bin/$1"; chmod +x "$tmp/bin/$1"; }
ln -s /bin/false "$tmp/bin/dpkg-query"
faz id '[ "$1" = -u ] && echo "$UID_FALSO" || exec /usr/bin/id "$@"'
faz apt-get 'echo "apt-get $* [$DEBIAN_FRONTEND] uid=$UID_FALSO" >> "$REGISTRO"'
faz sudo 'echo "sudo" >> "$REGISTRO"; UID_FALSO=0 exec "$@"'
export REGISTRO=$tmp/registro

roda() { env PATH="$tmp/bin:/usr/bin:/bin" UID_FALSO="$1" bash "$src/scripts/deps.sh"; }

saida=$(roda 0) || falha "como root: $saida"
grep -q '^Instalando pacotes: build-essential' <<<"$saida" || falha "como root: $saida"
grep -q sudo "$REGISTRO" && falha "sudo usado como root: $(cat "$REGISTRO")"
grep -q '^apt-get install -y -qq --no-install-recommends build-essential .*libreoffice-calc-nogui .* \[noninteractive\] uid=0$' \
  "$REGISTRO" || falha "como root: $(cat "$REGISTRO")"

: > "$REGISTRO"
saida=$(roda 1000) || falha "como usuário: $saida"
grep -q '^Instalando pacotes com sudo (pode pedir a senha do usuário): build-essential' <<<"$saida" \
  || falha "como usuário, sem o aviso do sudo: $saida"
[ "$(grep -c '^sudo$' "$REGISTRO")" -eq 2 ] || falha "como usuário: $(cat "$REGISTRO")"
grep -q '^apt-get update -qq \[noninteractive\] uid=0$' "$REGISTRO" || falha "como usuário: $(cat "$REGISTRO")"
grep -q '^apt-get install .* \[noninteractive\] uid=0$' "$REGISTRO" || falha "como usuário: $(cat "$REGISTRO")"

: > "$REGISTRO"
rm "$tmp/bin/sudo"
# /usr/bin may hold a real sudo: a PATH without it
mkdir "$tmp/sis"
for c in bash env grep dpkg-query cat; do p=$(command -v "$c") && ln -s "$p" "$tmp/sis/$c"; done
rm -f "$tmp/sis/dpkg-query"
saida=$(env PATH="$tmp/bin:$tmp/sis" UID_FALSO=1000 bash "$src/scripts/deps.sh" 2>&1) && falha "sem sudo, terminou bem: $saida"
grep -q 'Faltam pacotes e não há sudo para instalá-los: build-essential' <<<"$saida" || falha "sem sudo: $saida"
[ ! -s "$REGISTRO" ] || falha "sem sudo, instalou: $(cat "$REGISTRO")"
echo ok
