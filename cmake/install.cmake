# Installs the program, its desktop entry and its icon in the usual places
# (bin/, share/applications/, share/icons/hicolor/).
include(GNUInstallDirs)

install(TARGETS tidewell RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/tidewell.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CMAKE_SOURCE_DIR}/resources/images/icon.png"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/512x512/apps"
        RENAME tidewell.png)
