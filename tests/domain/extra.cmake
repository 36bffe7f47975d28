# Fuzzing of decimal input: where clang++ is found, a libFuzzer build of the
# parser (address and undefined-behaviour sanitizers) and a bounded run of it.
find_program(TIDEWELL_CLANGXX NAMES clang++ clang++-19 clang++-18 clang++-17 clang++-16 clang++-15 clang++-14)
if(TIDEWELL_CLANGXX AND NOT WIN32)
  set(domain_fuzz_sources
    "${CMAKE_CURRENT_LIST_DIR}/fuzz_parse_decimal.cpp"
    "${CMAKE_SOURCE_DIR}/src/domain/parse.cpp"
    "${CMAKE_SOURCE_DIR}/src/domain/text.cpp"
    "${CMAKE_SOURCE_DIR}/src/domain/errors.cpp")
  set(domain_fuzz_dir "${CMAKE_CURRENT_BINARY_DIR}/domain_fuzz")
  set(domain_fuzz_bin "${domain_fuzz_dir}/fuzz_parse_decimal")
  file(MAKE_DIRECTORY "${domain_fuzz_dir}/corpus")
  add_custom_command(
    OUTPUT "${domain_fuzz_bin}"
    COMMAND "${TIDEWELL_CLANGXX}" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=undefined "-I${CMAKE_SOURCE_DIR}/src" ${domain_fuzz_sources}
            -o "${domain_fuzz_bin}"
    DEPENDS ${domain_fuzz_sources}
            "${CMAKE_SOURCE_DIR}/src/domain/parse.h" "${CMAKE_SOURCE_DIR}/src/domain/text.h"
            "${CMAKE_SOURCE_DIR}/src/domain/errors.h"
            "${CMAKE_SOURCE_DIR}/src/domain/known.h"
    COMMENT "Building the decimal-input fuzz target with clang"
    VERBATIM)
  add_custom_target(domain_fuzz_parse_decimal ALL DEPENDS "${domain_fuzz_bin}")

  # New inputs go to the corpus in the build folder; the seeds stay read-only.
  add_test(NAME domain.FuzzParseDecimal
    COMMAND "${domain_fuzz_bin}" -runs=200000 -max_len=128 -max_total_time=50 -seed=1
            "${domain_fuzz_dir}/corpus" "${CMAKE_CURRENT_LIST_DIR}/parse_decimal_seeds")
  set_tests_properties(domain.FuzzParseDecimal PROPERTIES TIMEOUT 120)
endif()
