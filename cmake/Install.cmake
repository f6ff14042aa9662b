# Where `cmake --install` puts the program on a freedesktop system: both
# executables, the sound module, the desktop entry, the icon theme files and the AppStream
# description, all under the usual GNUInstallDirs places.
include(GNUInstallDirs)

set(VESSORA_RESOURCES_DIR "${PROJECT_SOURCE_DIR}/resources")

install(TARGETS vessora vessora-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The sound module, at the same place relative to the executable as in the
# build tree.
install(TARGETS vessora_sound LIBRARY DESTINATION ${VESSORA_MODULE_DIR})

# The desktop entry's file name is the desktop id that the AppStream file
# names in its <launchable>.
install(FILES "${VESSORA_RESOURCES_DIR}/vessora.desktop"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${VESSORA_RESOURCES_DIR}/vessora.metainfo.xml"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
  RENAME io.github.vessora.Vessora.metainfo.xml)

# The icon in every size of the hicolor theme, and scalable.
foreach(size IN ITEMS 16 32 48 64 128 256)
  set(destination "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
  install(FILES "${VESSORA_RESOURCES_DIR}/icons/${size}x${size}/vessora.png"
    DESTINATION "${destination}")
endforeach()
install(FILES "${VESSORA_RESOURCES_DIR}/icons/vessora.svg"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
