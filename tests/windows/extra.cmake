# Programs of the Windows tests under Wine: helpers the test programs start,
# the settings tests' crash-test writer, the real window and the installer.

# The stand-in browser of the open-address tests and the writer that the
# settings crash test kills; both lie beside the test programs.
add_executable(platform_url_recorder "${CMAKE_CURRENT_LIST_DIR}/url_recorder.cpp")
target_link_libraries(platform_url_recorder PRIVATE shell32)
add_executable(settings_save_loop "${CMAKE_CURRENT_SOURCE_DIR}/settings/save_loop.cpp")
target_link_libraries(settings_save_loop PRIVATE tidewell_settings)
target_include_directories(settings_save_loop PRIVATE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/tests")
if(TARGET tests_platform)
  add_dependencies(tests_platform platform_url_recorder)
  target_link_libraries(tests_platform PRIVATE advapi32)
endif()
if(TARGET tests_settings)
  add_dependencies(tests_settings settings_save_loop)
endif()

if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  return()
endif()

# Wine takes the user's locale from the Unix locale variables.
if(TARGET tests_platform)
  set_tests_properties(tests_platform PROPERTIES ENVIRONMENT "LC_ALL=hr_HR.UTF-8;TIDEWELL_EXPECT_LOCALE=hr-HR")
  add_test(NAME tests_platform_locale_en COMMAND tests_platform --gtest_filter=SystemLocaleWindows.*)
  set_tests_properties(tests_platform_locale_en PROPERTIES
    ENVIRONMENT "LC_ALL=en_GB.UTF-8;TIDEWELL_EXPECT_LOCALE=en-GB" LABELS wine TIMEOUT 120)
endif()
