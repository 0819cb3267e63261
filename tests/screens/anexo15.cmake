# ---- Anexo XV workbook filler ----------------------------------------------------------------
find_package(Qt6 REQUIRED COMPONENTS Test)

# Its rules, the fill on a fake workbook and the source query.
vazerav_add_test(screens_anexo15_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/anexo15_test.cpp
  LIBS anexo15 Qt6::Test)

# With LibreOffice: one program, one test, so that the slow office starts once for every case.
add_executable(screens_anexo15_office_tests ${CMAKE_CURRENT_LIST_DIR}/anexo15_office_test.cpp)
target_link_libraries(screens_anexo15_office_tests PRIVATE test_support anexo15 Qt6::Test PkgConfig::ACL)
# An office that takes the connection and then stops answering.
add_executable(anexo15_office_mudo ${CMAKE_CURRENT_LIST_DIR}/anexo15_office_mudo.cpp)
add_dependencies(screens_anexo15_office_tests anexo15_office_mudo)
target_compile_definitions(screens_anexo15_office_tests PRIVATE
  ANEXO15_OFFICE_MUDO="$<TARGET_FILE:anexo15_office_mudo>"
  ANEXO15_SOFFICE="${LIBREOFFICE_PROGRAM_DIR}/soffice.bin")
# The engine's module is loaded only from the program's folder: a copy beside the tests.
if(TARGET anexo15_uno)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/anexo15_uno.so
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:anexo15_uno> ${CMAKE_CURRENT_BINARY_DIR}/anexo15_uno.so
    DEPENDS anexo15_uno
    VERBATIM)
  add_custom_target(anexo15_uno_testes DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/anexo15_uno.so)
  add_dependencies(screens_anexo15_office_tests anexo15_uno_testes)
endif()
# Three entries that ctest runs side by side: the office that stops answering (its own office
# and two waits for the limit), the stand-in offices, and every other case on the shared office.
# The last takes whatever the first two do not, so each case runs in exactly one of them.
set(ANEXO15_PARADO Anexo15Office.AnOfficeThatStopsAnsweringIsEndedAndTheOriginalStays)
add_test(NAME screens_anexo15_office_parado COMMAND screens_anexo15_office_tests --gtest_filter=${ANEXO15_PARADO})
add_test(NAME screens_anexo15_office_falhas COMMAND screens_anexo15_office_tests --gtest_filter=OfficeFalha.*)
add_test(NAME screens_anexo15_office COMMAND screens_anexo15_office_tests
  --gtest_filter=-OfficeFalha.*:${ANEXO15_PARADO})
set_tests_properties(screens_anexo15_office screens_anexo15_office_parado screens_anexo15_office_falhas PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  # a filter that no longer names a case fails rather than passing on nothing
  FAIL_REGULAR_EXPRESSION "\\[==========\\] 0 tests from")
# An office's start takes minutes on a busy machine (six cores at a load of 35): the entry of the
# stopped office starts three in a row and gets demo_anexo15's limit; the others start one each.
set_tests_properties(screens_anexo15_office_parado PROPERTIES TIMEOUT 1200)
set_tests_properties(screens_anexo15_office screens_anexo15_office_falhas PROPERTIES TIMEOUT 900)
# the longest entries of the suite start first, also on a first run (no timings kept yet)
set_tests_properties(screens_anexo15_office_parado PROPERTIES COST 20)
set_tests_properties(screens_anexo15_office PROPERTIES COST 10)
