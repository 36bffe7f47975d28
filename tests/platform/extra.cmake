# The Windows implementations of the platform layer cannot run here; the
# MinGW-w64 compiler checks that they compile.
find_program(TIDEWELL_MINGW_CXX NAMES x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++)
if(TIDEWELL_MINGW_CXX)
  add_test(NAME platform_windows_compiles
    COMMAND "${TIDEWELL_MINGW_CXX}" -std=c++20 -Wall -Wextra -Werror -fsyntax-only
            -I "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/src/platform/platform_windows.cpp"
            "${CMAKE_SOURCE_DIR}/src/platform/shared_library_windows.cpp"
            "${CMAKE_SOURCE_DIR}/src/platform/files_windows.cpp"
            "${CMAKE_SOURCE_DIR}/src/platform/file_dialog_windows.cpp")
endif()

# The Linux tests run a stand-in settings portal of their own with GIO, which
# the platform library itself only loads at run time.
if(TARGET tests_platform AND NOT WIN32)
  target_link_libraries(tests_platform PRIVATE PkgConfig::GIO)
endif()

# The screen-reader test: a stand-in window serves its tree through the
# AT-SPI bridge on a session bus of its own, where the desktop's
# accessibility bus launcher and registry are started on demand, and a
# script reads and drives it with pyatspi as a screen reader does.
if(NOT WIN32)
  add_executable(access_probe "${CMAKE_CURRENT_SOURCE_DIR}/platform/access_probe_linux.cpp")
  target_link_libraries(access_probe PRIVATE tidewell_platform)
  target_include_directories(access_probe PRIVATE "${CMAKE_SOURCE_DIR}/src")
  # pyatspi comes with the system's Python, which need not be the first on
  # the PATH.
  find_program(TIDEWELL_DBUS_RUN_SESSION dbus-run-session)
  find_program(TIDEWELL_SPI_BUS_LAUNCHER at-spi-bus-launcher PATHS /usr/libexec /usr/lib/at-spi2-core)
  set(TIDEWELL_PYATSPI_PYTHON "")
  foreach(candidate python3 /usr/bin/python3)
    execute_process(COMMAND ${candidate} -c "import pyatspi" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
    if(rc EQUAL 0)
      set(TIDEWELL_PYATSPI_PYTHON ${candidate})
      break()
    endif()
  endforeach()
  if(TIDEWELL_PYATSPI_PYTHON AND TIDEWELL_DBUS_RUN_SESSION AND TIDEWELL_SPI_BUS_LAUNCHER)
    add_test(NAME access_screen_reader
      COMMAND ${TIDEWELL_PYATSPI_PYTHON} "${CMAKE_CURRENT_SOURCE_DIR}/platform/screen_reader_linux.py"
              $<TARGET_FILE:access_probe>)
    set_tests_properties(access_screen_reader PROPERTIES TIMEOUT 180)
    # The program itself, under a private X server, read the same way.
    find_program(TIDEWELL_XVFB_RUN xvfb-run)
    if(TIDEWELL_XVFB_RUN)
      add_test(NAME access_screen_reader_program
        COMMAND ${TIDEWELL_PYATSPI_PYTHON} "${CMAKE_CURRENT_SOURCE_DIR}/platform/screen_reader_linux.py"
                --program $<TARGET_FILE:tidewell>)
      set_tests_properties(access_screen_reader_program PROPERTIES TIMEOUT 180)
    endif()
  else()
    message(STATUS "No screen-reader test: it needs dbus-run-session, at-spi2-core and python3-pyatspi")
  endif()
endif()
