# Installs the build into PREFIX and checks what a desktop needs to show and
# start the program. Run with cmake -P; every -D of the add_test is needed.

function(fail message)
  message(FATAL_ERROR "${message}")
endfunction()

function(run_checker)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    fail("${command} failed (${result}):\n${output}")
  endif()
endfunction()

file(REMOVE_RECURSE "${PREFIX}")
run_checker("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}")

foreach(program IN ITEMS vessora vessora-cli)
  if(NOT EXISTS "${PREFIX}/${BINDIR}/${program}")
    fail("${BINDIR}/${program} was not installed")
  endif()
endforeach()

# The sound module where the program looks for it, relative to its folder.
if(NOT EXISTS "${PREFIX}/${MODULE}")
  fail("${MODULE} (the sound module) was not installed")
endif()

# The desktop entry, valid, naming an icon that was installed.
set(desktop_file "${PREFIX}/${DATADIR}/applications/vessora.desktop")
if(NOT EXISTS "${desktop_file}")
  fail("${DATADIR}/applications/vessora.desktop was not installed")
endif()
run_checker("${DESKTOP_FILE_VALIDATE}" "${desktop_file}")

file(STRINGS "${desktop_file}" icon_lines REGEX "^Icon=")
list(LENGTH icon_lines icon_line_count)
if(NOT icon_line_count EQUAL 1)
  fail("the desktop entry has ${icon_line_count} Icon= lines")
endif()
string(REGEX REPLACE "^Icon=" "" icon_name "${icon_lines}")

# Every icon the source tree has, in the hicolor theme under the entry's
# icon name; at least one.
set(hicolor "${PREFIX}/${DATADIR}/icons/hicolor")
set(expected_icons "")
foreach(size IN ITEMS 16 32 48 64 128 256)
  if(EXISTS "${RESOURCES_DIR}/icons/${size}x${size}/vessora.png")
    list(APPEND expected_icons "${size}x${size}/apps/${icon_name}.png")
  endif()
endforeach()
if(EXISTS "${RESOURCES_DIR}/icons/vessora.svg")
  list(APPEND expected_icons "scalable/apps/${icon_name}.svg")
endif()
if(NOT expected_icons)
  fail("the source tree has no icon under resources/icons")
endif()
foreach(icon IN LISTS expected_icons)
  if(NOT EXISTS "${hicolor}/${icon}")
    fail("icon ${icon} was not installed (the desktop entry names '${icon_name}')")
  endif()
endforeach()

# The AppStream file under its component id, and consistent with the
# installed desktop entry and icons.
set(metainfo "${PREFIX}/${DATADIR}/metainfo/io.github.vessora.Vessora.metainfo.xml")
if(NOT EXISTS "${metainfo}")
  fail("${DATADIR}/metainfo/io.github.vessora.Vessora.metainfo.xml was not installed")
endif()
run_checker("${APPSTREAMCLI}" validate --no-net "${metainfo}")
run_checker("${APPSTREAMCLI}" validate-tree --no-net "${PREFIX}")

# The releases follow the project's version: the newest is this one.
file(READ "${metainfo}" metainfo_text)
if(NOT metainfo_text MATCHES "<releases>[ \n]*<release version=\"${VERSION}\"")
  fail("the installed AppStream file's newest release is not ${VERSION}")
endif()

# Man pages that man can format without a warning, naming the version.
find_program(MAN man)
foreach(page IN ITEMS vessora vessora-cli)
  set(man_file "${PREFIX}/${MANDIR}/man1/${page}.1")
  if(NOT EXISTS "${man_file}")
    fail("${MANDIR}/man1/${page}.1 was not installed")
  endif()
  file(READ "${man_file}" man_text)
  if(NOT man_text MATCHES "\"Vessora ${VERSION}\"")
    fail("${page}.1 does not name version ${VERSION}")
  endif()
  if(MAN)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=80 LC_ALL=C.UTF-8
                            ${MAN} --warnings -E UTF-8 -l "${man_file}"
                    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE warnings)
    if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
      fail("man finds fault with ${page}.1 (${result}):\n${warnings}")
    endif()
  endif()
endforeach()

# The completion where bash-completion loads it by the command's name, and
# Dolphin's service menu for the Matroska types the desktop entry takes.
foreach(file IN ITEMS "${DATADIR}/bash-completion/completions/vessora-cli"
                      "${DATADIR}/kio/servicemenus/vessora-extract.desktop"
                      "${DOCDIR}/LICENSE" "${DOCDIR}/CHANGELOG.md")
  if(NOT EXISTS "${PREFIX}/${file}")
    fail("${file} was not installed")
  endif()
endforeach()
file(STRINGS "${PREFIX}/${DATADIR}/kio/servicemenus/vessora-extract.desktop" menu_types REGEX "^MimeType=")
file(STRINGS "${desktop_file}" entry_types REGEX "^MimeType=")
if(NOT menu_types STREQUAL entry_types)
  fail("the service menu takes other types than the desktop entry:\n${menu_types}\n${entry_types}")
endif()
# (file(STRINGS) keeps each line one list item by escaping its semicolons.)
string(REPLACE "\\;" ";" entry_types "${entry_types}")
foreach(type IN ITEMS video/x-matroska audio/x-matroska video/x-matroska-3d application/x-matroska video/webm)
  if(NOT entry_types MATCHES "[=;]${type};")
    fail("the desktop entry does not take ${type}")
  endif()
endforeach()
