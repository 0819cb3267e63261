# ---- Anexo XV workbook filler ----------------------------------------------------------------
# The window and its fill, behind a workbook interface of our own. The engine is LibreOffice run
# without a window, through UNO: a module (anexo15_uno.so, beside the program) that the fill
# loads on demand, so that the program starts, and says what is missing, without the office.
add_library(anexo15 STATIC
  ${CMAKE_CURRENT_LIST_DIR}/workbook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/anexo15.cpp
  ${CMAKE_CURRENT_LIST_DIR}/officelock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UAnexo15.cpp
)
target_include_directories(anexo15 PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(anexo15 PUBLIC app_janela platform_ui platform_db Qt6::Core Qt6::Gui Qt6::Widgets)

# LibreOffice SDK (Debian: libreoffice-dev) and the office's type libraries, from which
# cppumaker writes the C++ headers of the UNO types used at build time.
find_path(LIBREOFFICE_PROGRAM_DIR fundamentalrc
  PATHS /usr/lib/libreoffice/program /opt/libreoffice/program NO_DEFAULT_PATH)
find_program(LIBREOFFICE_CPPUMAKER cppumaker
  PATHS /usr/lib/libreoffice/sdk/bin /opt/libreoffice/sdk/bin NO_DEFAULT_PATH)
find_path(LIBREOFFICE_SDK_INCLUDE_DIR cppuhelper/bootstrap.hxx
  PATHS /usr/include/libreoffice /usr/lib/libreoffice/sdk/include)
find_library(LIBREOFFICE_UNO_CPPU uno_cppu PATHS /usr/lib/libreoffice/sdk/lib NO_DEFAULT_PATH)
find_library(LIBREOFFICE_UNO_CPPUHELPER uno_cppuhelpergcc3 PATHS /usr/lib/libreoffice/sdk/lib NO_DEFAULT_PATH)
find_library(LIBREOFFICE_UNO_SAL uno_sal PATHS /usr/lib/libreoffice/sdk/lib NO_DEFAULT_PATH)

if(LIBREOFFICE_PROGRAM_DIR AND LIBREOFFICE_CPPUMAKER AND LIBREOFFICE_SDK_INCLUDE_DIR
   AND LIBREOFFICE_UNO_CPPU AND LIBREOFFICE_UNO_CPPUHELPER AND LIBREOFFICE_UNO_SAL)
  set(ANEXO15_UNO_TIPOS
    com.sun.star.beans.PropertyValue com.sun.star.beans.XPropertySet
    com.sun.star.bridge.UnoUrlResolver com.sun.star.bridge.XUnoUrlResolver
    com.sun.star.connection.NoConnectException
    com.sun.star.container.XIndexAccess com.sun.star.container.XNamed
    com.sun.star.document.MacroExecMode com.sun.star.document.UpdateDocMode
    com.sun.star.frame.Desktop com.sun.star.frame.XController com.sun.star.frame.XDesktop2
    com.sun.star.frame.XModel com.sun.star.frame.XStorable
    com.sun.star.lang.XComponent com.sun.star.lang.DisposedException
    com.sun.star.sheet.FormulaResult com.sun.star.sheet.XCalculatable com.sun.star.sheet.XSpreadsheet
    com.sun.star.sheet.XSpreadsheetDocument com.sun.star.sheet.XSpreadsheetView
    com.sun.star.table.CellContentType com.sun.star.table.XCell
    com.sun.star.uno.DeploymentException com.sun.star.uno.XComponentContext
    com.sun.star.util.XCloseable com.sun.star.util.XNumberFormats com.sun.star.util.XNumberFormatsSupplier)
  set(ANEXO15_UNO_INC ${CMAKE_CURRENT_BINARY_DIR}/uno_inc)
  set(ANEXO15_UNO_RDB ${LIBREOFFICE_PROGRAM_DIR}/types.rdb ${LIBREOFFICE_PROGRAM_DIR}/types/offapi.rdb)
  list(TRANSFORM ANEXO15_UNO_TIPOS PREPEND "-T" OUTPUT_VARIABLE ANEXO15_UNO_OPCOES)
  add_custom_command(
    OUTPUT ${ANEXO15_UNO_INC}/gerado.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${ANEXO15_UNO_INC}
    COMMAND ${LIBREOFFICE_CPPUMAKER} -O${ANEXO15_UNO_INC} ${ANEXO15_UNO_OPCOES} ${ANEXO15_UNO_RDB}
    COMMAND ${CMAKE_COMMAND} -E touch ${ANEXO15_UNO_INC}/gerado.stamp
    DEPENDS ${ANEXO15_UNO_RDB} ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Cabeçalhos C++ dos tipos UNO (cppumaker)"
    VERBATIM)
  add_custom_target(anexo15_uno_tipos DEPENDS ${ANEXO15_UNO_INC}/gerado.stamp)

  add_library(anexo15_uno MODULE ${CMAKE_CURRENT_LIST_DIR}/workbook_uno.cpp)
  add_dependencies(anexo15_uno anexo15_uno_tipos)
  target_include_directories(anexo15_uno PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_include_directories(anexo15_uno SYSTEM PRIVATE ${ANEXO15_UNO_INC} ${LIBREOFFICE_SDK_INCLUDE_DIR})
  target_compile_definitions(anexo15_uno PRIVATE LINUX UNX GCC CPPU_ENV=gcc3
    VAZERAV_LIBREOFFICE_DIR="${LIBREOFFICE_PROGRAM_DIR}")
  target_link_libraries(anexo15_uno PRIVATE Qt6::Core platform_file
    ${LIBREOFFICE_UNO_CPPU} ${LIBREOFFICE_UNO_CPPUHELPER} ${LIBREOFFICE_UNO_SAL})
  # the UNO libraries live in the office's program folder; the module goes beside the
  # program, the only folder it is loaded from
  set_target_properties(anexo15_uno PROPERTIES
    PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
    BUILD_RPATH ${LIBREOFFICE_PROGRAM_DIR} INSTALL_RPATH ${LIBREOFFICE_PROGRAM_DIR}
    CXX_VISIBILITY_PRESET hidden)
  add_dependencies(anexo15 anexo15_uno)
else()
  message(WARNING "LibreOffice SDK not found (bash scripts/deps.sh installs libreoffice-dev): "
                  "the Anexo XV filler is built without its workbook engine.")
endif()
