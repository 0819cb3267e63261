# shellcheck shell=bash
# Sourced by the scripts that open a local database through the embedded engine (create_db.sh,
# run_sql.sh): the lock folder the program itself gives the engine for this user.
#   pasta_privada_de_travas   when FIREBIRD_LOCK is not set, exports it (and FIREBIRD_TMP, when
#                             that is not set either) as the user's private folder, mode 0700:
#                             vazerav-firebird under the runtime folder, else the cache folder,
#                             else vazerav-firebird-UID in the temporary folder. The engine's own
#                             folder is open to root and the firebird group only.
#   modo_exclusivo            whether the engine keeps each database file to one process (its
#                             ServerMode Super or ThreadedDedicated, or none set); under Classic
#                             and SuperClassic every process on a database shares one lock folder,
#                             FIREBIRD_LOCK's or the engine's. Fails, saying so, when the engine's
#                             configuration cannot be read.

pasta_privada_de_travas() {
  local temporaria base pasta
  [ -z "${FIREBIRD_LOCK:-}" ] || return 0
  temporaria=${TMPDIR:-/tmp}
  for base in "${XDG_RUNTIME_DIR:-}" "${XDG_CACHE_HOME:-${HOME:+$HOME/.cache}}" "$temporaria"; do
    case $base in /*) ;; *) continue ;; esac
    pasta=$base/vazerav-firebird
    [ "$base" = "$temporaria" ] && pasta=$pasta-$(id -u)
    mkdir -p "$base" 2>/dev/null && mkdir -m 700 "$pasta" 2>/dev/null || true
    # never a symbolic link nor someone else's folder
    if [ -d "$pasta" ] && [ ! -L "$pasta" ] && [ -O "$pasta" ] && chmod 700 "$pasta" 2>/dev/null && [ -w "$pasta" ]; then
      export FIREBIRD_LOCK=$pasta
      export FIREBIRD_TMP=${FIREBIRD_TMP:-$pasta}
      return 0
    fi
  done
}

modo_exclusivo() {
  local raiz=${FIREBIRD:-/usr/lib/x86_64-linux-gnu/firebird/3.0} conf modo
  conf=$raiz/firebird.conf
  if [ ! -r "$conf" ]; then
    echo "a configuração do Firebird não pode ser lida: $(readlink -m -- "$conf")" \
      "(reinstale o pacote firebird3.0-server-core ou torne o arquivo legível)" >&2
    return 2
  fi
  modo=$(sed -n 's/^[[:space:]]*ServerMode[[:space:]]*=[[:space:]]*\([^#[:space:]]*\).*/\1/Ip' "$conf" | tail -n 1)
  case ${modo,,} in "" | super | threadeddedicated) return 0 ;; *) return 1 ;; esac
}
