# The Debian package: made with CPack from this build, checked with dpkg-deb,
# and its program started from a scratch root without a display.
if(TARGET tidewell AND NOT WIN32)
  find_program(TIDEWELL_DPKG_DEB dpkg-deb)
  find_program(TIDEWELL_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(TIDEWELL_DPKG_DEB AND TIDEWELL_DPKG_SHLIBDEPS)
    add_test(NAME package_deb
      COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/deb_test.sh" "${CMAKE_BINARY_DIR}" "${CMAKE_BINARY_DIR}/package-test")
    set_tests_properties(package_deb PROPERTIES TIMEOUT 300)
  endif()
endif()
