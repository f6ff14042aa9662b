# Resource scripts (.rc) need the RC language, which project() does not enable.
enable_language(RC)

# The resources every Windows executable of ours carries: the version
# resource with the project version (the file version number the program
# reads of itself), the application icon, and the manifest (UTF-8 as the
# active code page, long paths, per-monitor DPI v2, common controls 6).
function(vessora_add_windows_resources target description)
  set(VESSORA_RC_NAME ${target})
  set(VESSORA_RC_DESCRIPTION "${description}")
  set(VESSORA_RC_ICON ${PROJECT_SOURCE_DIR}/resources/windows/vessora.ico)
  set(VESSORA_RC_MANIFEST ${PROJECT_SOURCE_DIR}/resources/windows/vessora.manifest)
  set(rc ${CMAKE_BINARY_DIR}/generated/rc/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/resources/windows/vessora.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS
    ${VESSORA_RC_ICON} ${VESSORA_RC_MANIFEST})
endfunction()
