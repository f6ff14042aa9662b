# Where `cmake --install` puts the program on a freedesktop system: both
# executables, the sound module, the desktop entry, the icon theme files,
# the AppStream description, the man pages, the bash completion, the
# systemd user unit of the watch, the Dolphin service menu and the documents, all under the usual GNUInstallDirs
# places.
include(GNUInstallDirs)

set(VESSORA_RESOURCES_DIR "${PROJECT_SOURCE_DIR}/resources")

install(TARGETS vessora vessora-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The sound module, at the same place relative to the executable as in the
# build tree.
install(TARGETS vessora_sound LIBRARY DESTINATION ${VESSORA_MODULE_DIR})

# The desktop entry's file name is the desktop id that the AppStream file
# names in its <launchable>; the AppStream file itself comes below.
install(FILES "${VESSORA_RESOURCES_DIR}/vessora.desktop"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon in every size of the hicolor theme, and scalable.
foreach(size IN ITEMS 16 32 48 64 128 256)
  set(destination "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
  install(FILES "${VESSORA_RESOURCES_DIR}/icons/${size}x${size}/vessora.png"
    DESTINATION "${destination}")
endforeach()
install(FILES "${VESSORA_RESOURCES_DIR}/icons/vessora.svg"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")

# The releases, from CHANGELOG.md's headings "## [X.Y.Z] - YYYY-MM-DD",
# newest first. The newest must be the project's version, so that a version
# change cannot go out without its entry.
set(VESSORA_CHANGELOG "${PROJECT_SOURCE_DIR}/CHANGELOG.md")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${VESSORA_CHANGELOG}" "${VESSORA_RESOURCES_DIR}/vessora.metainfo.xml")
file(STRINGS "${VESSORA_CHANGELOG}" release_headings
  REGEX "^## \\[[0-9]+\\.[0-9]+\\.[0-9]+\\] - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
set(VESSORA_RELEASES "  <releases>\n")
set(VESSORA_RELEASE_DATE "")
foreach(heading IN LISTS release_headings)
  string(REGEX REPLACE "^## \\[([0-9.]+)\\] - ([0-9-]+)$" "\\1" release_version "${heading}")
  string(REGEX REPLACE "^## \\[([0-9.]+)\\] - ([0-9-]+)$" "\\2" release_date "${heading}")
  if(VESSORA_RELEASE_DATE STREQUAL "")
    if(NOT release_version VERSION_EQUAL PROJECT_VERSION)
      message(FATAL_ERROR "CHANGELOG.md's newest release is ${release_version}, "
                          "the project's version ${PROJECT_VERSION}: add its entry")
    endif()
    set(VESSORA_RELEASE_DATE "${release_date}")
  endif()
  string(APPEND VESSORA_RELEASES
    "    <release version=\"${release_version}\" date=\"${release_date}\">\n"
    "      <url>https://github.com/vessora/vessora/blob/v${release_version}/CHANGELOG.md</url>\n"
    "    </release>\n")
endforeach()
if(VESSORA_RELEASE_DATE STREQUAL "")
  message(FATAL_ERROR "CHANGELOG.md has no release heading \"## [X.Y.Z] - YYYY-MM-DD\"")
endif()
string(APPEND VESSORA_RELEASES "  </releases>")

# The AppStream file as installed: the source's releases comment replaced
# by those releases.
set(VESSORA_METAINFO "${CMAKE_BINARY_DIR}/generated/io.github.vessora.Vessora.metainfo.xml"
    CACHE INTERNAL "")
file(READ "${VESSORA_RESOURCES_DIR}/vessora.metainfo.xml" metainfo)
string(REGEX REPLACE "  <!-- releases:[^\n]*-->" "${VESSORA_RELEASES}" metainfo "${metainfo}")
file(CONFIGURE OUTPUT "${VESSORA_METAINFO}" CONTENT "${metainfo}" @ONLY)
install(FILES "${VESSORA_METAINFO}" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Man pages, with the version and its date filled in.
foreach(page IN ITEMS vessora vessora-cli)
  configure_file("${PROJECT_SOURCE_DIR}/man/${page}.1.in"
    "${CMAKE_BINARY_DIR}/generated/man/${page}.1" @ONLY)
  install(FILES "${CMAKE_BINARY_DIR}/generated/man/${page}.1"
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# Bash completion for vessora-cli, found by the command's name.
install(FILES "${VESSORA_RESOURCES_DIR}/completion/vessora-cli"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# The watch of a profile's folders as a systemd user service
# (vessora-watch@PROFILE.service), where systemd looks for the units of
# packages.
configure_file("${VESSORA_RESOURCES_DIR}/systemd/vessora-watch@.service.in"
  "${CMAKE_BINARY_DIR}/generated/systemd/vessora-watch@.service" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/generated/systemd/vessora-watch@.service"
  DESTINATION lib/systemd/user)

# Dolphin's "Extract tracks with Vessora" for Matroska files.
install(FILES "${VESSORA_RESOURCES_DIR}/kio/vessora-extract.desktop"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/kio/servicemenus)

# The licence and the changes beside the README, as their own component:
# a Debian package installs the rest and puts its own copyright and
# changelog there instead (scripts/package-deb.sh).
install(FILES "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/CHANGELOG.md"
  "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT doc)
