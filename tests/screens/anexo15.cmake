# ---- Anexo XV workbook filler ----------------------------------------------------------------
find_package(Qt6 REQUIRED COMPONENTS Test)

# Its rules, the fill on a fake workbook and the source query.
vazerav_add_test(screens_anexo15_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/anexo15_test.cpp
  LIBS anexo15 Qt6::Test)

# With LibreOffice: one program, one test, so that the slow office starts once for every case.
add_executable(screens_anexo15_office_tests ${CMAKE_CURRENT_LIST_DIR}/anexo15_office_test.cpp)
target_link_libraries(screens_anexo15_office_tests PRIVATE test_support anexo15 Qt6::Test)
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
add_test(NAME screens_anexo15_office COMMAND screens_anexo15_office_tests)
set_tests_properties(screens_anexo15_office PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 480)
