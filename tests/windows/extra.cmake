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

add_executable(tests_update "${CMAKE_CURRENT_SOURCE_DIR}/update/fetch_windows_test.cpp")
target_link_libraries(tests_update PRIVATE tidewell_update GTest::gtest_main)
target_include_directories(tests_update PRIVATE "${CMAKE_SOURCE_DIR}/src")

# The nutrient page through the UI Automation provider, in process.
add_executable(tests_access_page "${CMAKE_CURRENT_LIST_DIR}/access_page_test.cpp")
target_link_libraries(tests_access_page PRIVATE tidewell_ui GTest::gtest_main)
target_include_directories(tests_access_page PRIVATE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/tests")

# The installer's licence page (no Wine needed): the program's licence and
# that of every work built into tidewell.exe, at the version built.
if(TIDEWELL_SETUP_LICENCE)
  add_test(NAME windows_installer_licence
    COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/licence_test.sh" "${TIDEWELL_SETUP_LICENCE}"
            "${TIDEWELL_WIN_PREFIX}/SOURCES.txt" "${CMAKE_SOURCE_DIR}/resources/licenses")
  set_tests_properties(windows_installer_licence PROPERTIES TIMEOUT 60)
endif()

if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  return()
endif()

# The executable itself: system DLLs only, icon, version and manifest inside.
add_test(NAME windows_exe
  COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/exe_test.sh" "$<TARGET_FILE:tidewell>" "${TIDEWELL_WINEPREFIX}"
          "${PROJECT_VERSION}" "${TIDEWELL_BUILD_NUMBER}" "${CMAKE_SOURCE_DIR}/packaging/windows/tidewell.ico")
set_tests_properties(windows_exe PROPERTIES TIMEOUT 60 LABELS wine FIXTURES_REQUIRED wine_prefix)
add_test(NAME windows_prefix COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} cmd /c exit 0)
add_test(NAME windows_access_page COMMAND tests_access_page)
set_tests_properties(windows_access_page PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8" TIMEOUT 120 LABELS wine
                     FIXTURES_REQUIRED wine_prefix)
set_tests_properties(windows_prefix PROPERTIES TIMEOUT 300 LABELS wine FIXTURES_SETUP wine_prefix)

# Wine takes the user's locale from the Unix locale variables, and the code
# page of file names from them too: the file tests run in a UTF-8 locale that
# every system has (their folders hold letters such as č and ž), the locale
# tests with the locales they name.
if(TARGET tests_platform)
  # The file dialogs need a desktop to show on: they run on a display of
  # their own, the rest without one.
  set_tests_properties(tests_platform PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8;GTEST_FILTER=-FileDialogsWindows.*")
  if(TIDEWELL_WINE)
    add_test(NAME tests_platform_file_dialogs
      COMMAND sh "${CMAKE_SOURCE_DIR}/tests/toolkit/with_display.sh"
              sh "${CMAKE_CURRENT_LIST_DIR}/own_server.sh" "${TIDEWELL_WINE}" "${TIDEWELL_WINEPREFIX}"
              "$<TARGET_FILE:tests_platform>" "--gtest_filter=FileDialogsWindows.*")
    # Alone: its dialogs need a Wine server started on its display.
    set_tests_properties(tests_platform_file_dialogs PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8" LABELS wine TIMEOUT 120
                         RUN_SERIAL TRUE RESOURCE_LOCK wine_profile)
  endif()
  add_test(NAME tests_platform_locale_hr COMMAND tests_platform --gtest_filter=SystemLocaleWindows.*)
  set_tests_properties(tests_platform_locale_hr PROPERTIES
    ENVIRONMENT "LC_ALL=hr_HR.UTF-8;TIDEWELL_EXPECT_LOCALE=hr-HR" LABELS wine TIMEOUT 120)
  add_test(NAME tests_platform_locale_en COMMAND tests_platform --gtest_filter=SystemLocaleWindows.*)
  set_tests_properties(tests_platform_locale_en PROPERTIES
    ENVIRONMENT "LC_ALL=en_GB.UTF-8;TIDEWELL_EXPECT_LOCALE=en-GB" LABELS wine TIMEOUT 120)
endif()

# The diary's tests run in Central European time, written out as a rule so
# that no time-zone database is needed: Wine gives its programs the zone of
# the TZ they start with, and the tests of summer and winter time ask for
# that one. Its folders hold letters such as č and ž, as the file tests'.
if(TARGET tests_diary)
  set_tests_properties(tests_diary PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8;TZ=CET-1CEST,M3.5.0,M10.5.0/3")
endif()

# Libraries of system names that someone could leave beside the program, and
# a program that loads them by name as any program would.
add_library(planted_dll SHARED "${CMAKE_CURRENT_LIST_DIR}/planted_dll.cpp")
set_target_properties(planted_dll PROPERTIES PREFIX "")
add_executable(dll_probe "${CMAKE_CURRENT_LIST_DIR}/dll_probe.cpp")

# The real program under Wine on Xvfb: the nutrient calculator saved as
# nutrients-wine.png in the build tree, the window closed with Alt+F4. The
# program is started from a folder that also holds a library named as one
# GLFW loads by name, dwmapi.dll: it must not load it, where the probe beside
# it does. (Wine takes GLFW's other ones, xinput and dinput8, from itself
# whatever lies beside a program, so a planted copy of them shows nothing.)
# Given the Linux program of the same sources (TIDEWELL_LINUX_PROGRAM, which
# scripts/test.sh sets), the same page of it must look the same.
set(TIDEWELL_LINUX_PROGRAM "" CACHE FILEPATH "The Linux tidewell of the same sources, to compare the window with")
add_test(NAME windows_window
  COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/window_shot.sh" "${CMAKE_BINARY_DIR}/nutrients-wine.png"
          wine "${TIDEWELL_WINE}" "${TIDEWELL_WINEPREFIX}" "$<TARGET_FILE:tidewell>"
          "$<TARGET_FILE:planted_dll>" "$<TARGET_FILE:dll_probe>")
# Alone: Wine's desktop must be started by this test, on its display.
set_tests_properties(windows_window PROPERTIES TIMEOUT 240 LABELS wine FIXTURES_SETUP wine_window_shot RUN_SERIAL TRUE)
# The same with Direct3D 11 switched off: the program falls back to OpenGL 3.3.
add_test(NAME windows_window_opengl
  COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/window_shot.sh" "${CMAKE_BINARY_DIR}/nutrients-wine-opengl.png"
          wine "${TIDEWELL_WINE}" "${TIDEWELL_WINEPREFIX}" "$<TARGET_FILE:tidewell>")
set_tests_properties(windows_window_opengl PROPERTIES TIMEOUT 240 LABELS wine FIXTURES_SETUP wine_window_shot RUN_SERIAL TRUE
                     ENVIRONMENT "WINDOW_SHOT_RENDERER=opengl")
if(TIDEWELL_LINUX_PROGRAM)
  # Both renderers' pictures against the Linux program's.
  add_test(NAME windows_window_like_linux
    COMMAND sh -c "sh \"$0/window_shot.sh\" \"$1/nutrients-linux.png\" linux \"$2\" && sh \"$0/same_picture.sh\" \"$1/nutrients-linux.png\" \"$1/nutrients-wine.png\" \"$1/nutrients-wine-linux-difference.png\" && sh \"$0/same_picture.sh\" \"$1/nutrients-linux.png\" \"$1/nutrients-wine-opengl.png\" \"$1/nutrients-wine-opengl-linux-difference.png\""
            "${CMAKE_CURRENT_LIST_DIR}" "${CMAKE_BINARY_DIR}" "${TIDEWELL_LINUX_PROGRAM}")
  set_tests_properties(windows_window_like_linux PROPERTIES TIMEOUT 120 LABELS wine FIXTURES_REQUIRED wine_window_shot)
endif()

# With Direct3D 11 switched off and a display whose OpenGL is too old (Mesa
# made to offer 2.1), the program shows a message box that says why it cannot
# start, naming every way it tried, and fails once it is closed. Alone: the box needs a Wine server started on its display.
add_test(NAME windows_no_renderer
  COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/no_renderer.sh" "${TIDEWELL_WINE}" "${TIDEWELL_WINEPREFIX}" "$<TARGET_FILE:tidewell>")
set_tests_properties(windows_no_renderer PROPERTIES TIMEOUT 120 LABELS wine RUN_SERIAL TRUE RESOURCE_LOCK wine_profile
                     FIXTURES_REQUIRED wine_prefix)

# The installer, silently, per user and for all users; the uninstaller keeps
# the settings unless asked to remove them; neither runs while the program
# does (hold_running.exe holds the program's mark). The window test and this
# one both use the prefix's settings.
if(TIDEWELL_SETUP)
  add_executable(hold_running "${CMAKE_CURRENT_LIST_DIR}/hold_running.cpp")
  target_link_libraries(hold_running PRIVATE tidewell_platform)
  add_test(NAME windows_installer
    COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/installer_test.sh" "${TIDEWELL_WINE}" "${TIDEWELL_WINEPREFIX}"
            "${TIDEWELL_SETUP}" "${TIDEWELL_SHIPPED_EXE}" "$<TARGET_FILE:hold_running>")
  set_tests_properties(windows_installer PROPERTIES TIMEOUT 300 LABELS wine RESOURCE_LOCK wine_profile)
endif()

# The portable zip unpacked and run on Xvfb: its settings, diary and font
# cache in data\ beside tidewell.exe, nothing in the profile's folders.
add_test(NAME windows_portable
  COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/portable_test.sh" "${TIDEWELL_WINE}" "${TIDEWELL_WINEPREFIX}"
          "${TIDEWELL_PORTABLE_ZIP}" "${TIDEWELL_SHIPPED_EXE}")
set_tests_properties(windows_portable PROPERTIES TIMEOUT 240 LABELS wine RUN_SERIAL TRUE RESOURCE_LOCK wine_profile)
set_tests_properties(windows_window windows_window_opengl PROPERTIES RESOURCE_LOCK wine_profile)
if(TARGET tests_settings)
  set_tests_properties(tests_settings PROPERTIES RESOURCE_LOCK wine_profile)
endif()

# The feed client over Schannel against a local HTTPS server of the host
# (openssl s_server), so not through tidewell_test_folder.
find_program(TIDEWELL_OPENSSL openssl)
if(TIDEWELL_OPENSSL)
  add_test(NAME tests_update
    COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/with_tls_server.sh" ${CMAKE_CROSSCOMPILING_EMULATOR}
            "$<TARGET_FILE:tests_update>" --gtest_brief=1)
  set_tests_properties(tests_update PROPERTIES TIMEOUT 120 LABELS wine)
endif()

# The real window used as a person uses it (XTest, the screen read back from
# the X server), by the Linux driver of the same sources: given its path
# (TIDEWELL_LINUX_INPUT_DRIVER, which scripts/test.sh sets).
add_executable(ui_input_agent "${CMAKE_CURRENT_SOURCE_DIR}/ui/real_input/agent_main.cpp")
target_link_libraries(ui_input_agent PRIVATE tidewell_ui)
set(TIDEWELL_LINUX_INPUT_DRIVER "" CACHE FILEPATH "The Linux ui_real_input of the same sources, to drive the Windows window with")
if(TIDEWELL_LINUX_INPUT_DRIVER)
  add_test(NAME windows_real_input
    COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/real_input.sh" "${TIDEWELL_WINE}" "${TIDEWELL_WINEPREFIX}"
            "${TIDEWELL_LINUX_INPUT_DRIVER}" "$<TARGET_FILE:ui_input_agent>" "${CMAKE_BINARY_DIR}")
  set_tests_properties(windows_real_input PROPERTIES TIMEOUT 900 LABELS wine RUN_SERIAL TRUE RESOURCE_LOCK wine_profile)
endif()

# Signing with a throwaway self-signed certificate the test makes: the build
# configured with it (in a scratch tree) signs and never holds the password;
# the signed program, installer and uninstaller pass osslsigncode verify.
find_program(TIDEWELL_OSSLSIGNCODE osslsigncode)
if(TIDEWELL_SETUP AND TIDEWELL_OSSLSIGNCODE AND TIDEWELL_OPENSSL)
  add_test(NAME windows_signing
    COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/signing_test.sh" "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/cmake/windows/mingw-w64.cmake"
            "${TIDEWELL_WIN_DEPS}" "${TIDEWELL_WINE}" "${TIDEWELL_WINEPREFIX}" "${TIDEWELL_SHIPPED_EXE}"
            "${TIDEWELL_SETUP_LICENCE}" "${TIDEWELL_MAKENSIS}" "${TIDEWELL_OSSLSIGNCODE}")
  set_tests_properties(windows_signing PROPERTIES TIMEOUT 300 LABELS wine RESOURCE_LOCK wine_profile)
endif()
