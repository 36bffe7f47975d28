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
