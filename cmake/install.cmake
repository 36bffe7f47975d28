# Installs the program and, on Linux, what a desktop and Debian expect beside
# it: the menu entry, icons in the hicolor theme, AppStream data with
# screenshots, the manual page, and the copyright file and changelog in
# share/doc/tidewell. Then the Debian package of all that.
include(GNUInstallDirs)

install(TARGETS tidewell RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
if(WIN32)
  return()
endif()

set(linux_dir "${CMAKE_SOURCE_DIR}/packaging/linux")
set(gen_dir "${CMAKE_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${gen_dir}")
set(generated "")

# The Debian changelog names the package's version and the release's date,
# which the package and the AppStream data take from it; its upstream version
# must be the program's version, so a new version needs a new entry.
file(STRINGS "${linux_dir}/changelog.in" changelog_lines)
list(GET changelog_lines 0 changelog_head)
if(NOT changelog_head MATCHES "^tidewell \\(([^-)]+)-([^)]+)\\) ")
  message(FATAL_ERROR "packaging/linux/changelog.in does not start with \"tidewell (<version>-<revision>)\"")
endif()
set(TIDEWELL_RELEASE_VERSION "${CMAKE_MATCH_1}")
set(TIDEWELL_DEB_REVISION "${CMAKE_MATCH_2}")
if(NOT TIDEWELL_RELEASE_VERSION STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/linux/changelog.in is at ${TIDEWELL_RELEASE_VERSION}, the program at ${PROJECT_VERSION}: add an entry")
endif()
string(REGEX MATCH " -- [^\n]*>  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9])" trailer "${changelog_lines}")
if(NOT trailer)
  message(FATAL_ERROR "The first entry of packaging/linux/changelog.in has no date line")
endif()
set(day "${CMAKE_MATCH_1}")
set(year "${CMAKE_MATCH_3}")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${CMAKE_MATCH_2}" month)
math(EXPR month "${month} + 1")
string(LENGTH "${day}" day_digits)
if(day_digits EQUAL 1)
  set(day "0${day}")
endif()
if(month LESS 10)
  set(month "0${month}")
endif()
set(TIDEWELL_RELEASE_DATE "${year}-${month}-${day}")

# The AppStream identifier: the maker's host reversed, as the program's own
# ("tidewell.example" gives "example.tidewell.tidecalc").
string(REPLACE "." ";" host_labels "${TIDEWELL_HOST}")
list(REVERSE host_labels)
list(JOIN host_labels "." TIDEWELL_APPSTREAM_ID)
set(TIDEWELL_APPSTREAM_ID "${TIDEWELL_APPSTREAM_ID}.tidecalc")

# Texts that only need the version and the host filled in. Manual page and
# changelog go in compressed, without a time stamp, as Debian wants them.
configure_file("${linux_dir}/tidewell.metainfo.xml.in" "${gen_dir}/${TIDEWELL_APPSTREAM_ID}.metainfo.xml" @ONLY)
configure_file("${linux_dir}/tidewell.1.in" "${gen_dir}/tidewell.1" @ONLY)
configure_file("${linux_dir}/changelog.in" "${gen_dir}/changelog.Debian" @ONLY)
foreach(name tidewell.1 changelog.Debian)
  add_custom_command(
    OUTPUT "${gen_dir}/${name}.gz"
    COMMAND gzip -9nf -k "${gen_dir}/${name}"
    DEPENDS "${gen_dir}/${name}"
    VERBATIM)
  list(APPEND generated "${gen_dir}/${name}.gz")
endforeach()

# The copyright file quotes the licences the About page shows.
add_custom_command(
  OUTPUT "${gen_dir}/copyright"
  COMMAND "${CMAKE_COMMAND}" "-DTEMPLATE=${linux_dir}/copyright.in" "-DOUTPUT=${gen_dir}/copyright"
          "-DLICENSES=${CMAKE_SOURCE_DIR}/resources/licenses" "-DHOST=${TIDEWELL_HOST}"
          -P "${CMAKE_SOURCE_DIR}/cmake/licence_texts.cmake"
  DEPENDS "${linux_dir}/copyright.in" "${CMAKE_SOURCE_DIR}/cmake/licence_texts.cmake"
          "${CMAKE_SOURCE_DIR}/resources/licenses/LICENSE.txt" "${CMAKE_SOURCE_DIR}/resources/licenses/THIRD_PARTY.txt"
  VERBATIM)
list(APPEND generated "${gen_dir}/copyright")

# Menu icons: each size drawn from the vector drawing of the program's icon
# (the one resources/images/icon.png is rendered from), which keeps the small
# ones sharper than shrinking the raster; the drawing itself is the scalable one.
set(TIDEWELL_ICON_SIZES 16 24 32 48 64 128 256 512)
set(icon_svg "${CMAKE_SOURCE_DIR}/tools/images/icon.svg")
find_program(TIDEWELL_RSVG_CONVERT rsvg-convert)
if(NOT TIDEWELL_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert renders the menu icons (Debian: librsvg2-bin; bash scripts/install-deps.sh)")
endif()
foreach(size IN LISTS TIDEWELL_ICON_SIZES)
  set(png "${gen_dir}/icons/${size}x${size}/tidewell.png")
  add_custom_command(
    OUTPUT "${png}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${gen_dir}/icons/${size}x${size}"
    COMMAND "${TIDEWELL_RSVG_CONVERT}" -w ${size} -h ${size} "${icon_svg}" -o "${png}"
    DEPENDS "${icon_svg}"
    VERBATIM)
  list(APPEND generated "${png}")
  install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()
add_custom_target(tidewell_desktop_files ALL DEPENDS ${generated})

install(FILES "${icon_svg}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps" RENAME tidewell.svg)
install(FILES "${CMAKE_SOURCE_DIR}/packaging/tidewell.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${gen_dir}/${TIDEWELL_APPSTREAM_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
file(GLOB screenshots CONFIGURE_DEPENDS "${linux_dir}/screenshots/*.png")
install(FILES ${screenshots} DESTINATION "${CMAKE_INSTALL_DATADIR}/tidewell/screenshots")
install(FILES "${gen_dir}/tidewell.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${gen_dir}/copyright" "${gen_dir}/changelog.Debian.gz" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/tidewell")

# The Debian package: `cmake --build build --target package` (or cpack -G DEB
# in the build folder) makes tidewell_<version>-<revision>_<arch>.deb,
# stripped, with the dependencies that dpkg-shlibdeps reads from the linked
# libraries and those of the libraries loaded at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tidewell)
set(CPACK_PACKAGE_VENDOR "Tidewell")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_DEBIAN_PACKAGE_RELEASE "${TIDEWELL_DEB_REVISION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for planted freshwater aquariums")
# Lines of at most 80 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION [[
Tidewell doses dry fertiliser salts and liquid fertilisers, computes water
changes, the mixing of two waters and remineralisation, and estimates CO2
from pH and KH. It keeps a diary of the doses given to each tank.

It works offline, in English or Croatian, with a day, night or
follow-the-system look.]])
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
