# Extra programs of the settings tests: the writer that the crash test kills,
# the long crash test run by hand, and, where clang is found, the fuzz target
# for loading arbitrary files.

add_executable(settings_save_loop "${CMAKE_CURRENT_LIST_DIR}/save_loop.cpp")
target_link_libraries(settings_save_loop PRIVATE tidewell_settings)
target_include_directories(settings_save_loop PRIVATE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/tests")
if(TARGET tests_settings)
  add_dependencies(tests_settings settings_save_loop)
  target_compile_definitions(tests_settings PRIVATE TIDEWELL_SAVE_LOOP="$<TARGET_FILE:settings_save_loop>")
endif()

# The long crash test (1,000 kills and the leftovers), run by hand:
#   build/tests/settings_kill_repro <empty folder> [kills] [seed]
add_executable(settings_kill_repro "${CMAKE_CURRENT_LIST_DIR}/kill_repro.cpp")
target_link_libraries(settings_kill_repro PRIVATE tidewell_settings)
target_include_directories(settings_kill_repro PRIVATE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/tests")
target_compile_definitions(settings_kill_repro PRIVATE TIDEWELL_SAVE_LOOP="$<TARGET_FILE:settings_save_loop>")
add_dependencies(settings_kill_repro settings_save_loop)

# The fuzz target is built by clang with libFuzzer and the address and
# undefined-behaviour sanitizers. The settings sources are compiled into it
# with the file access of the platform library (instrumented); the domain
# and resource libraries come from the normal build.
find_program(TIDEWELL_CLANGXX NAMES clang++ clang++-19 clang++-18 clang++-17 clang++-16 clang++-15 clang++-14)
if(TIDEWELL_CLANGXX AND NOT WIN32)
  set(fuzz_sources
    "${CMAKE_CURRENT_LIST_DIR}/fuzz_settings_load.cpp"
    "${CMAKE_SOURCE_DIR}/src/settings/settings.cpp"
    "${CMAKE_SOURCE_DIR}/src/settings/codec.cpp"
    "${CMAKE_SOURCE_DIR}/src/settings/store.cpp"
    "${CMAKE_SOURCE_DIR}/src/platform/files.cpp"
    "${CMAKE_SOURCE_DIR}/src/platform/files_linux.cpp")
  file(GLOB fuzz_headers CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/settings/*.h" "${CMAKE_SOURCE_DIR}/src/domain/*.h"
       "${CMAKE_SOURCE_DIR}/src/platform/*.h")
  set(fuzz_dir "${CMAKE_CURRENT_BINARY_DIR}/settings_fuzz")
  set(fuzz_bin "${fuzz_dir}/fuzz_settings_load")
  file(MAKE_DIRECTORY "${fuzz_dir}")
  add_custom_command(
    OUTPUT "${fuzz_bin}"
    COMMAND "${TIDEWELL_CLANGXX}" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=undefined "-I${CMAKE_SOURCE_DIR}/src" ${fuzz_sources}
            "$<TARGET_FILE:tidewell_domain>" "$<TARGET_FILE:tidewell_resources>" -o "${fuzz_bin}"
    DEPENDS ${fuzz_sources} ${fuzz_headers} tidewell_domain tidewell_resources
    COMMENT "Building the settings fuzz target with clang"
    VERBATIM)
  add_custom_target(fuzz_settings_load ALL DEPENDS "${fuzz_bin}")

  # A bounded run: new inputs go to a corpus in the build folder, the
  # fixtures seed it, the dictionary knows the keys.
  set(fuzz_corpus "${fuzz_dir}/corpus")
  file(MAKE_DIRECTORY "${fuzz_corpus}")
  add_test(NAME settings.FuzzLoad
    COMMAND "${fuzz_bin}" -runs=10000 -seed=1 -max_len=4096
            "-dict=${CMAKE_CURRENT_LIST_DIR}/fuzz_settings_load.dict"
            "${fuzz_corpus}" "${CMAKE_SOURCE_DIR}/tests/fixtures/settings")
  set_tests_properties(settings.FuzzLoad PROPERTIES TIMEOUT 120)
  # Every input is written, read and saved with fsync: on a memory file
  # system that costs nothing, on a disk it would rule the run time.
  if(IS_DIRECTORY /dev/shm)
    set_tests_properties(settings.FuzzLoad PROPERTIES ENVIRONMENT "TMPDIR=/dev/shm")
  endif()
endif()
