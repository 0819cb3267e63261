# ---- Anexo XV workbook filler ----------------------------------------------------------------
find_package(Qt6 REQUIRED COMPONENTS Test)

# Its rules, the fill on a fake workbook and the source query.
vazerav_add_test(screens_anexo15_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/anexo15_test.cpp
  LIBS anexo15 Qt6::Test)

# With LibreOffice: one program, one test, so that the slow office starts once for every case.
add_executable(screens_anexo15_office_tests ${CMAKE_CURRENT_LIST_DIR}/anexo15_office_test.cpp)
target_link_libraries(screens_anexo15_office_tests PRIVATE test_support anexo15 Qt6::Test)
add_test(NAME screens_anexo15_office COMMAND screens_anexo15_office_tests)
set_tests_properties(screens_anexo15_office PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 480)
