# The Debian package: made with CPack from this build, checked with dpkg-deb,
# lintian, desktop-file-validate and appstreamcli, and its program started
# from a scratch root without a display. The tools are those that
# scripts/install-deps.sh installs; without one of them the test fails
# rather than passing with less checked.
if(TARGET tidewell AND NOT WIN32)
  add_test(NAME package_deb
    COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/deb_test.sh" "${CMAKE_BINARY_DIR}" "${CMAKE_BINARY_DIR}/package-test"
            "${CMAKE_SOURCE_DIR}/README.md")
  set_tests_properties(package_deb PROPERTIES TIMEOUT 600)
endif()

# The Windows program's icon file, checked here since it needs no Wine.
add_test(NAME package_windows_icon
  COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/ico_test.sh" "${CMAKE_SOURCE_DIR}/packaging/windows/tidewell.ico"
          "${CMAKE_SOURCE_DIR}/resources/images/icon.png")
set_tests_properties(package_windows_icon PROPERTIES TIMEOUT 60)
