# What a Windows cross-build takes from the build machine instead of from
# find_package: the header-only CLI11 and nlohmann-json, GoogleTest built from the sources
# Debian ships, and SQLite built from Debian's source by
# scripts/build-sqlite-windows.sh. Headers are copied, never included from /usr/include, so the
# MinGW headers are the only system headers the compiler sees.

if(NOT TARGET CLI11::CLI11)
  set(_cli11_copy ${CMAKE_BINARY_DIR}/_deps/cli11/include)
  if(NOT EXISTS /usr/include/CLI/CLI.hpp)
    message(FATAL_ERROR "CLI11 headers not found (Debian package libcli11-dev)")
  endif()
  file(COPY /usr/include/CLI DESTINATION ${_cli11_copy})
  add_library(vessora_cli11 INTERFACE)
  target_include_directories(vessora_cli11 SYSTEM INTERFACE ${_cli11_copy})
  add_library(CLI11::CLI11 ALIAS vessora_cli11)
endif()

# mkvmerge's JSON is read with the header-only nlohmann-json.
if(NOT TARGET nlohmann_json::nlohmann_json)
  if(NOT EXISTS /usr/include/nlohmann/json.hpp)
    message(FATAL_ERROR "nlohmann-json headers not found (Debian package nlohmann-json3-dev)")
  endif()
  set(_json_copy ${CMAKE_BINARY_DIR}/_deps/nlohmann_json/include)
  file(COPY /usr/include/nlohmann DESTINATION ${_json_copy})
  add_library(vessora_nlohmann_json INTERFACE)
  target_include_directories(vessora_nlohmann_json SYSTEM INTERFACE ${_json_copy})
  add_library(nlohmann_json::nlohmann_json ALIAS vessora_nlohmann_json)
endif()

# The record of outputs: SQLite as a static library, linked into each
# executable (no DLL to ship).
set(VESSORA_SQLITE_WINDOWS_PREFIX "" CACHE PATH
  "SQLite for this target (the install prefix of scripts/build-sqlite-windows.sh)")
if(NOT TARGET SQLite::SQLite3)
  if(NOT EXISTS "${VESSORA_SQLITE_WINDOWS_PREFIX}/lib/libsqlite3.a")
    message(FATAL_ERROR "The Windows build needs -DVESSORA_SQLITE_WINDOWS_PREFIX=<SQLite for "
      "Windows> (see scripts/build-sqlite-windows.sh ${VESSORA_MINGW_TRIPLET} --prefix); "
      "found no lib/libsqlite3.a at '${VESSORA_SQLITE_WINDOWS_PREFIX}'")
  endif()
  add_library(SQLite::SQLite3 STATIC IMPORTED)
  set_target_properties(SQLite::SQLite3 PROPERTIES
    IMPORTED_LOCATION "${VESSORA_SQLITE_WINDOWS_PREFIX}/lib/libsqlite3.a"
    INTERFACE_INCLUDE_DIRECTORIES "${VESSORA_SQLITE_WINDOWS_PREFIX}/include")
endif()

# The settings file's INI library, header-only.
if(NOT SIMPLEINI_INCLUDE_DIR AND EXISTS /usr/include/SimpleIni.h)
  file(COPY /usr/include/SimpleIni.h DESTINATION ${CMAKE_BINARY_DIR}/_deps/simpleini/include)
  set(SIMPLEINI_INCLUDE_DIR ${CMAKE_BINARY_DIR}/_deps/simpleini/include CACHE PATH "")
endif()

if(VESSORA_BUILD_TESTS AND NOT TARGET GTest::gtest_main)
  if(NOT EXISTS /usr/src/googletest/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest sources not found (Debian package googletest)")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  # Its CMakeLists defines GTest::gtest and GTest::gtest_main itself.
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/_deps/googletest EXCLUDE_FROM_ALL)
endif()

# MinGW's GCC 12 inlines std::string's "_" + std::to_string(k) deeply enough
# to raise a false -Wrestrict (GCC bug 105651) that the Linux build of the
# same code does not; the warning stays on everywhere else.
target_compile_options(vessora_warnings INTERFACE -Wno-restrict)

# Test programs run under Wine, in a prefix of this build's own.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR
    ${PROJECT_SOURCE_DIR}/tests/windows/wine_run.sh ${CMAKE_BINARY_DIR}/wine-prefix)
endif()

# The window program links Qt 6 built for this target (scripts/build-qt-windows.sh
# prints its prefix). Qt's CMake packages are found in that prefix only; its
# build tools (moc, uic, rcc) are the build machine's Qt of the same
# version, which a cross-built Qt names QT_HOST_PATH.
set(VESSORA_QT_WINDOWS_PREFIX "" CACHE PATH
  "Qt 6 for Windows (the install prefix of scripts/build-qt-windows.sh)")
if(VESSORA_BUILD_GUI)
  if(NOT VESSORA_QT_WINDOWS_PREFIX OR NOT EXISTS "${VESSORA_QT_WINDOWS_PREFIX}/lib/cmake/Qt6")
    message(FATAL_ERROR "VESSORA_BUILD_GUI needs -DVESSORA_QT_WINDOWS_PREFIX=<Qt for Windows> "
      "(see scripts/build-qt-windows.sh --prefix); found no Qt6 at "
      "'${VESSORA_QT_WINDOWS_PREFIX}'")
  endif()
  list(APPEND CMAKE_FIND_ROOT_PATH "${VESSORA_QT_WINDOWS_PREFIX}")
  list(APPEND CMAKE_PREFIX_PATH "${VESSORA_QT_WINDOWS_PREFIX}")
  if(NOT QT_HOST_PATH)
    set(QT_HOST_PATH /usr CACHE PATH "The build machine's Qt, whose tools the build runs")
  endif()
  if(NOT QT_HOST_PATH_CMAKE_DIR)
    # Debian keeps them in the build machine's multiarch folder.
    file(GLOB _host_qt_tools LIST_DIRECTORIES true "${QT_HOST_PATH}/lib/*/cmake/Qt6CoreTools")
    if(NOT _host_qt_tools)
      message(FATAL_ERROR "The build machine's Qt tools are missing (Debian package qt6-base-dev)")
    endif()
    list(GET _host_qt_tools 0 _host_qt_tools)
    get_filename_component(_host_qt_cmake "${_host_qt_tools}" DIRECTORY)
    set(QT_HOST_PATH_CMAKE_DIR "${_host_qt_cmake}" CACHE PATH
      "The CMake packages of the build machine's Qt")
  endif()
endif()

# OCR of subtitle pictures: Leptonica and Tesseract built for this target as
# static libraries (scripts/build-ocr-windows.sh prints their prefix). Given
# a prefix, the target vessora_ocr_libraries links both, with their headers
# (<tesseract/baseapi.h>, <leptonica/allheaders.h>) and the Windows
# libraries they call; nothing links it unless it asks to.
set(VESSORA_OCR_WINDOWS_PREFIX "" CACHE PATH
  "Leptonica and Tesseract for Windows (the install prefix of scripts/build-ocr-windows.sh)")
if(VESSORA_OCR_WINDOWS_PREFIX)
  file(GLOB _vessora_tesseract_lib "${VESSORA_OCR_WINDOWS_PREFIX}/lib/libtesseract*.a")
  file(GLOB _vessora_leptonica_lib "${VESSORA_OCR_WINDOWS_PREFIX}/lib/libleptonica*.a")
  if(NOT _vessora_tesseract_lib OR NOT _vessora_leptonica_lib
     OR NOT EXISTS "${VESSORA_OCR_WINDOWS_PREFIX}/include/tesseract/baseapi.h")
    message(FATAL_ERROR "No Leptonica and Tesseract for Windows at "
      "'${VESSORA_OCR_WINDOWS_PREFIX}' (see scripts/build-ocr-windows.sh --prefix)")
  endif()
  list(GET _vessora_tesseract_lib 0 _vessora_tesseract_lib)
  list(GET _vessora_leptonica_lib 0 _vessora_leptonica_lib)
  add_library(vessora_leptonica STATIC IMPORTED GLOBAL)
  set_target_properties(vessora_leptonica PROPERTIES
    IMPORTED_LOCATION "${_vessora_leptonica_lib}"
    INTERFACE_INCLUDE_DIRECTORIES "${VESSORA_OCR_WINDOWS_PREFIX}/include")
  add_library(vessora_tesseract STATIC IMPORTED GLOBAL)
  set_target_properties(vessora_tesseract PROPERTIES
    IMPORTED_LOCATION "${_vessora_tesseract_lib}"
    INTERFACE_INCLUDE_DIRECTORIES "${VESSORA_OCR_WINDOWS_PREFIX}/include"
    INTERFACE_LINK_LIBRARIES "vessora_leptonica;ws2_32")
  add_library(vessora_ocr_libraries INTERFACE)
  target_link_libraries(vessora_ocr_libraries INTERFACE vessora_tesseract)
endif()
