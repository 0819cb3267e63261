#!/usr/bin/env bash
# test_leftovers.sh [CTEST ARGUMENTS...]
# Runs the built tests (ctest on build/, with the arguments given) in a mount namespace of their
# own, where the computer's temporary folders (/tmp, /var/tmp, /dev/shm, /run/user) and the
# user's home start empty, then lists what the run left in them: a test leaves nothing outside its
# own temporary folder. No other process of the computer sees or adds entries there, so the check
# holds while others run tests too. Non-zero when a test failed or something was left. As root
# only (mount namespaces); the source and build trees must lie outside those folders.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd -P)
build=$raiz/build
[ "$(id -u)" -eq 0 ] || { echo "test_leftovers.sh: só como root (usa um namespace de montagem)" >&2; exit 2; }
casa=$(cd ~ && pwd -P)

if [ -z "${VAZERAV_LEFTOVERS_NS:-}" ]; then
  [ -d "$build" ] || { echo "test_leftovers.sh: construa antes (bash scripts/build.sh)" >&2; exit 2; }
  for p in /tmp /var/tmp /dev/shm /run/user "$casa"; do
    case $raiz/ in "$p"/*)
      echo "test_leftovers.sh: a árvore $raiz está em $p, que os testes veem vazia aqui" >&2
      exit 2 ;;
    esac
  done
  exec unshare -m --propagation private env VAZERAV_LEFTOVERS_NS=1 bash "$0" "$@"
fi

# empty folders on the build tree's disk stand for /tmp, /var/tmp and the home (a tmpfs in place
# of a disk changes what some tests see); the engine's shared lock folder as the system has it
vazias=$build/leftovers
rm -rf "$vazias"
mkdir -p "$vazias/tmp" "$vazias/var-tmp" "$vazias/casa"
chmod 1777 "$vazias/tmp" "$vazias/var-tmp"
chmod 700 "$vazias/casa"
if [ -d /tmp/firebird ]; then
  mkdir "$vazias/tmp/firebird"
  chown --reference=/tmp/firebird "$vazias/tmp/firebird"
  chmod --reference=/tmp/firebird "$vazias/tmp/firebird"
fi
mount --make-rprivate /
mount --bind "$vazias/tmp" /tmp
mount --bind "$vazias/var-tmp" /var/tmp
mount --bind "$vazias/casa" "$casa"
mount -t tmpfs -o mode=1777 tmpfs /dev/shm
[ ! -d /run/user ] || mount -t tmpfs -o mode=755 tmpfs /run/user

cd "$raiz"
rc=0
ctest --test-dir "$build" "$@" || rc=$?
restos=$(find /tmp /var/tmp /dev/shm /run/user "$casa" -mindepth 1 -maxdepth 2 ! -path /tmp/firebird \
           -printf '%M %u:%g %p\n' 2>/dev/null || true)
if [ -n "$restos" ]; then
  echo "Deixado pelos testes fora das suas pastas temporárias:"
  echo "$restos"
  rc=1
fi
exit "$rc"
