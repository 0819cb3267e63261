# Fixture databases made by the build (see tests/support/README.md).
#
# vazerav_fixture_db(NAME [USER LOGIN] SQL_FILE...)
#   scripts/create_db.sh --no-forced-writes runs the SQL files (relative to tests/, in this order)
#   into ${VAZERAV_FIXTURE_DBS_DIR}/NAME.fdb, owned by LOGIN (default: the program's login). Ninja runs it again only when one of the SQL files
#   or the script changes. The recipe is listed in recipes.txt beside the databases, where the
#   tests' FixtureDb(sqlFiles) and createDatabase() find the file made from exactly those files.
# vazerav_fixture_dbs_target()
#   After the last recipe: the target fixture_dbs (part of "all") that makes every one of them.

set(VAZERAV_FIXTURE_DBS_DIR ${CMAKE_BINARY_DIR}/tests/fixture_dbs)
set_property(GLOBAL PROPERTY VAZERAV_FIXTURE_DB_FILES "")
set_property(GLOBAL PROPERTY VAZERAV_FIXTURE_DB_RECIPES "")

function(vazerav_fixture_db name)
  cmake_parse_arguments(F "" "USER" "" ${ARGN})
  # the engine's lock files in the build tree, away from a server's or another build's
  set(lock ${VAZERAV_FIXTURE_DBS_DIR}/lock)
  set(env FIREBIRD_LOCK=${lock} FIREBIRD_TMP=${lock})
  if(F_USER)
    list(APPEND env VAZERAV_DB_USER=${F_USER})
  endif()
  get_property(names GLOBAL PROPERTY VAZERAV_FIXTURE_DB_NAMES)
  if(name IN_LIST names)
    message(FATAL_ERROR "vazerav_fixture_db(${name}): two recipes with that name")
  endif()
  set_property(GLOBAL APPEND PROPERTY VAZERAV_FIXTURE_DB_NAMES ${name})
  set(sql "")
  foreach(f IN LISTS F_UNPARSED_ARGUMENTS)
    cmake_path(ABSOLUTE_PATH f BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE p)
    if(NOT EXISTS ${p})
      message(FATAL_ERROR "vazerav_fixture_db(${name}): no such file ${p}")
    endif()
    list(APPEND sql ${p})
  endforeach()
  set(out ${VAZERAV_FIXTURE_DBS_DIR}/${name}.fdb)
  # made under another name and renamed, so that a failed run never leaves a file that looks done
  set(tmp ${VAZERAV_FIXTURE_DBS_DIR}/${name}.tmp.fdb)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${tmp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${lock}
    COMMAND ${CMAKE_COMMAND} -E env ${env} bash ${CMAKE_SOURCE_DIR}/scripts/create_db.sh --no-forced-writes ${tmp} ${sql}
    COMMAND ${CMAKE_COMMAND} -E rename ${tmp} ${out}
    DEPENDS ${sql} ${CMAKE_SOURCE_DIR}/scripts/create_db.sh
    COMMENT "Fixture database ${name}"
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY VAZERAV_FIXTURE_DB_FILES ${out})
  string(JOIN "\t" line ${name} ${sql})
  set_property(GLOBAL APPEND_STRING PROPERTY VAZERAV_FIXTURE_DB_RECIPES "${line}\n")
endfunction()

function(vazerav_fixture_dbs_target)
  get_property(files GLOBAL PROPERTY VAZERAV_FIXTURE_DB_FILES)
  get_property(recipes GLOBAL PROPERTY VAZERAV_FIXTURE_DB_RECIPES)
  # name TAB sql-file TAB ..., one recipe a line; rewritten only when it changes
  file(CONFIGURE OUTPUT ${VAZERAV_FIXTURE_DBS_DIR}/recipes.txt CONTENT "${recipes}" @ONLY)
  add_custom_target(fixture_dbs ALL DEPENDS ${files})
endfunction()
