# `cmake --install build [--prefix DIR]`: the game, its assets, a desktop entry and the icon.
# Included from the top-level CMakeLists.txt after the nightlab target exists.
include(GNUInstallDirs)

set(NIGHTLAB_INSTALL_ASSETS "${CMAKE_INSTALL_FULL_DATADIR}/nightlab/assets")
set(NIGHTLAB_INSTALL_EXE "${CMAKE_INSTALL_FULL_BINDIR}/nightlab")
configure_file("${CMAKE_CURRENT_LIST_DIR}/nightlab.desktop.in" "${CMAKE_BINARY_DIR}/nightlab.desktop" @ONLY)

if(TARGET nightlab)
  install(TARGETS nightlab RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()
install(DIRECTORY "${PROJECT_SOURCE_DIR}/assets/" DESTINATION "${CMAKE_INSTALL_DATADIR}/nightlab/assets")
install(FILES "${CMAKE_BINARY_DIR}/nightlab.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${PROJECT_SOURCE_DIR}/assets/textures/icon.png"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps" RENAME nightlab.png)
