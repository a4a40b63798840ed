# `cmake --install build [--prefix DIR]`: the game, its assets, a desktop entry and the icon.
# Included from the top-level CMakeLists.txt after the nightlab target exists. The binary
# finds its data from where it runs (bin/ and share/nightlab/assets under one prefix), so
# nothing here is compiled in.
include(GNUInstallDirs)

if(TARGET nightlab)
  install(TARGETS nightlab RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()
install(DIRECTORY "${PROJECT_SOURCE_DIR}/assets/" DESTINATION "${CMAKE_INSTALL_DATADIR}/nightlab/assets")
# The entry names the installed binary, so it is written at install time, when the prefix
# (possibly given with --prefix) is known.
set(_desktop_in "${CMAKE_CURRENT_LIST_DIR}/nightlab.desktop.in")
install(CODE "
  set(NIGHTLAB_INSTALL_EXE \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/nightlab\")
  set(_entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/nightlab.desktop\")
  message(STATUS \"Installing: \${_entry}\")
  configure_file(\"${_desktop_in}\" \"\${_entry}\" @ONLY)
")
install(FILES "${PROJECT_SOURCE_DIR}/assets/textures/icon.png"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps" RENAME nightlab.png)
