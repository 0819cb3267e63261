# shellcheck shell=bash
# Sourced by the scripts that open a local database through the embedded engine (create_db.sh,
# run_sql.sh): the lock folder the program itself gives the engine for this user.
#   pasta_privada_de_travas   unless FIREBIRD_LOCK names a folder only this user and root may
#                             change (so_deste_usuario), exports it (and FIREBIRD_TMP, when that
#                             is not set or named the same folder) as the user's private folder,
#                             mode 0700: vazerav-firebird under the runtime folder, else the cache
#                             folder, else vazerav-firebird-UID in the temporary folder. The
#                             engine's own folder is open to root and the firebird group only; one
#                             that others may change would let them put a link at a lock file's
#                             name. Fails, saying so, when FIREBIRD_LOCK named such a folder and no
#                             private one could be had.
#   so_deste_usuario PASTA    whether only this user and root may change PASTA (a relative name
#                             from the working folder): a folder, no link, of one of them, that
#                             others may not write, nor a group (for root any group; for another
#                             user a group with a member besides the user), and every folder and
#                             link on its path, links followed, theirs and, unless sticky, as
#                             closed. The program reads access lists entry by entry; here any
#                             access list on those folders counts against them.
#   modo_exclusivo            whether the engine keeps each database file to one process (its
#                             ServerMode Super or ThreadedDedicated, or none set); under Classic
#                             and SuperClassic every process on a database shares one lock folder,
#                             FIREBIRD_LOCK's or the engine's. Fails, saying so, when the engine's
#                             configuration cannot be read.

# whether group $1 has a member other than user number $2: listed in its entry, or whose own
# group it is
_grupo_com_outros() {
  local membro
  for membro in $(getent group "$1" | cut -d: -f4 | tr ',' ' '); do
    [ "$(id -u -- "$membro" 2>/dev/null)" = "$2" ] || return 0
  done
  getent passwd | awk -F: -v g="$1" -v eu="$2" '$4 == g && $3 != eu { outro = 1 } END { exit !outro }'
}

# whether only user number $2 and root may change entry $1 by its owner, mode and access list;
# $3 = 1 for the lock folder itself, where the sticky bit does not keep others from adding entries
_entrada_so_deles() {
  local dono grupo modo
  read -r dono grupo modo < <(stat -c '%u %g %a' -- "$1") || return 1
  [ "$dono" = 0 ] || [ "$dono" = "$2" ] || return 1
  # a link is never changed, only replaced through its folder
  [ ! -L "$1" ] || return 0
  modo=$((8#$modo))
  # in a sticky folder only an entry's owner renames it
  [ "$3" != 1 ] && ((modo & 01000)) && return 0
  # an access list ("+" after the mode)
  [ "$(ls -ld -- "$1" | cut -c11)" != + ] || return 1
  ((modo & 02)) && return 1
  if ((modo & 020)); then
    [ "$2" != 0 ] && ! _grupo_com_outros "$grupo" "$2" || return 1
  fi
  return 0
}

so_deste_usuario() {
  local pasta=$1 eu atual=/ c proximo alvo voltas=0
  local -a partes resto=()
  eu=$(id -u)
  [[ $pasta == /* ]] || pasta=$PWD/$pasta
  _entrada_so_deles / "$eu" 0 || return 1
  IFS=/ read -ra partes <<<"$pasta"
  for c in "${partes[@]}"; do [ -z "$c" ] || resto+=("$c"); done
  # the path as the kernel walks it
  while [ ${#resto[@]} -gt 0 ]; do
    c=${resto[0]}
    resto=("${resto[@]:1}")
    case $c in
      .) continue ;;
      ..) atual=$(dirname -- "$atual"); continue ;;
    esac
    proximo=${atual%/}/$c
    if [ ${#resto[@]} -eq 0 ]; then
      [ ! -L "$proximo" ] && [ -d "$proximo" ] && _entrada_so_deles "$proximo" "$eu" 1
      return
    fi
    { [ -e "$proximo" ] || [ -L "$proximo" ]; } && _entrada_so_deles "$proximo" "$eu" 0 || return 1
    if [ -L "$proximo" ]; then
      voltas=$((voltas + 1))
      [ "$voltas" -le 40 ] || return 1
      alvo=$(readlink -- "$proximo")
      [[ $alvo != /* ]] || atual=/
      IFS=/ read -ra partes <<<"$alvo"
      local -a antes=()
      for c in "${partes[@]}"; do [ -z "$c" ] || antes+=("$c"); done
      resto=("${antes[@]}" "${resto[@]}")
      continue
    fi
    [ -d "$proximo" ] || return 1
    atual=$proximo
  done
  return 1
}

pasta_privada_de_travas() {
  local temporaria base pasta nomeada=${FIREBIRD_LOCK:-}
  if [ -n "$nomeada" ]; then
    so_deste_usuario "$nomeada" && return 0
    # FIREBIRD_TMP goes with it when it named the same folder
    if [ -n "${FIREBIRD_TMP:-}" ] && [ "$(realpath -ms -- "$FIREBIRD_TMP")" = "$(realpath -ms -- "$nomeada")" ]; then
      unset FIREBIRD_TMP
    fi
  fi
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
  if [ -n "$nomeada" ]; then
    echo "a pasta de travas $nomeada (FIREBIRD_LOCK) pode ser alterada por outros usuários, e não há pasta" \
      "privada de travas para este usuário (XDG_RUNTIME_DIR, ~/.cache ou $temporaria)" >&2
    return 1
  fi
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
