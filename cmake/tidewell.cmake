# Helpers for the project's libraries, test programs and benchmarks.

# tidewell_library(NAME [DEPS ...]): a static library of every .cpp in the
# calling folder. Files ending in _windows.cpp / _linux.cpp are taken only on
# their system.
function(tidewell_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_linux\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_windows\\.cpp$")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# tidewell_fast_test_build(TARGET): test sources compile in a fraction of the
# time. GoogleTest, GoogleMock and the standard headers every test file
# includes are parsed once per program (a precompiled header), and the test
# code itself is built without optimisation: its time goes into expanding the
# assertion macros and fixtures, while the code under test comes optimised
# from the libraries.
function(tidewell_fast_test_build target)
  target_precompile_headers(${target} PRIVATE
    <gtest/gtest.h> <gmock/gmock.h>
    <algorithm> <functional> <map> <memory> <optional> <set> <string> <string_view> <vector>)
  # Without the optimiser _FORTIFY_SOURCE only warns, in every test file.
  target_compile_options(${target} PRIVATE "$<$<NOT:$<CONFIG:Debug>>:-O0;-U_FORTIFY_SOURCE>")
  # ccache caches sources built with a precompiled header only when told to
  # hash the header's defines and to leave out its time stamps.
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND}" -E env "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
endfunction()

# tidewell_test_folder(FOLDER [SYSTEM_TESTS_ONLY] DEPS ...): one test program of
# every *_test.cpp in tests/FOLDER. Files ending in _windows_test.cpp /
# _linux_test.cpp are taken only on their system; with SYSTEM_TESTS_ONLY only
# those are taken. Natively each test is registered with CTest on its own;
# under Wine the program runs once, as one test, since every start of a
# Windows program costs a second.
function(tidewell_test_folder folder)
  cmake_parse_arguments(ARG "SYSTEM_TESTS_ONLY" "" "" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.cpp")
  if(WIN32)
    set(own "_windows_test\\.cpp$")
    list(FILTER sources EXCLUDE REGEX "_linux_test\\.cpp$")
  else()
    set(own "_linux_test\\.cpp$")
    list(FILTER sources EXCLUDE REGEX "_windows_test\\.cpp$")
  endif()
  if(ARG_SYSTEM_TESTS_ONLY)
    list(FILTER sources INCLUDE REGEX "${own}")
  endif()
  if(NOT sources)
    return()
  endif()
  set(target tests_${folder})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_UNPARSED_ARGUMENTS} GTest::gmock GTest::gtest_main)
  target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/tests")
  tidewell_fast_test_build(${target})
  target_compile_definitions(${target} PRIVATE
    TIDEWELL_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
    TIDEWELL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TIDEWELL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(CMAKE_CROSSCOMPILING)
    if(CMAKE_CROSSCOMPILING_EMULATOR)
      add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
      set_tests_properties(${target} PROPERTIES TIMEOUT 600 LABELS wine)
    endif()
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  endif()
endfunction()
