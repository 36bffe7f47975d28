# Installs the program, its desktop entry and its icon in the usual places
# (bin/, share/applications/, share/icons/hicolor/).
include(GNUInstallDirs)

install(TARGETS tidewell RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/tidewell.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CMAKE_SOURCE_DIR}/resources/images/icon.png"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/512x512/apps"
        RENAME tidewell.png)
install(FILES "${CMAKE_SOURCE_DIR}/resources/licenses/LICENSE.txt"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/tidewell" RENAME copyright)

# The Debian package: `cmake --build build --target package` (or cpack -G DEB
# in the build folder) makes tidewell_<version>_<arch>.deb, stripped, with the
# dependencies that dpkg-shlibdeps reads from the linked libraries and those
# of the libraries loaded at run time.
if(NOT WIN32)
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME tidewell)
  set(CPACK_PACKAGE_VENDOR "Tidewell")
  set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for planted freshwater aquariums")
  set(CPACK_PACKAGE_DESCRIPTION
      "Tidewell doses dry fertiliser salts and liquid fertilisers, computes water changes, the mixing of two waters and remineralisation, and estimates CO2 from pH and KH. It works offline, in English or Croatian, with a day, night or follow-the-system look.")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Tidewell developers <packages@${TIDEWELL_HOST}>")
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${TIDEWELL_HOST}/")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # libcurl and GIO are loaded while the program runs (by the names
  # libcurl.so.4 and libgio-2.0.so.0), so dpkg-shlibdeps does not see them:
  # the versions are those whose functions and options the program uses
  # (https-only limits by name, D-Bus connections).
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4 (>= 7.85.0), libglib2.0-0 (>= 2.26.0)")
  # No libraries of its own: the package's folders hold nothing for dpkg-shlibdeps to search.
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
  include(CPack)
endif()
