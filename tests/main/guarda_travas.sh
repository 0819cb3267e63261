#!/usr/bin/env bash
# guarda_travas.sh BUILD_DIR
# Every executable of the build that loads the Firebird client library (and so may open a local
# database with the embedded engine) carries the guard over the engine's lock files: it defines
# and exports the functions the engine's libraries call by name, which the dynamic linker then
# gives them in place of the C library's.
set -euo pipefail
build=$1
mapfile -d '' arquivos < <(find "$build" -path "$build/CMakeFiles" -prune -o -type f -perm -u+x -print0)
# one readelf for every file (a file that is no ELF file is only complained about)
{ readelf -W -l -d --dyn-syms /dev/null "${arquivos[@]}" 2>/dev/null || true; } | awk '
  function fim() {
    # a program (it names the dynamic linker), not a library, that loads the client library
    if (arquivo == "" || !programa || !cliente)
      return
    vistos++
    n = split("open open64 creat creat64 fopen fopen64 chmod chown utime stat stat64 close unlink remove rename", funcoes, " ")
    for (i = 1; i <= n; i++)
      if (!(funcoes[i] in exportadas)) {
        print arquivo " não exporta " funcoes[i]
        falta = 1
      }
  }
  /^File: / { fim(); arquivo = $2; programa = 0; cliente = 0; delete exportadas; next }
  /Requesting program interpreter/ { programa = 1 }
  /NEEDED.*\[libfbclient/ { cliente = 1 }
  $5 == "GLOBAL" && $7 != "UND" && $8 != "" { s = $8; sub(/@.*/, "", s); exportadas[s] = 1 }
  END {
    fim()
    if (!vistos) {
      print "nenhum programa com a biblioteca do Firebird"
      exit 1
    }
    print vistos " programas com a guarda"
    exit falta
  }'
