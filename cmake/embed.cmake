# Compiles every file under a folder into the program as a byte array, with a
# lookup by the file's path relative to that folder ("chemistry/recipes.json").
# A small host tool writes the generated source, so large files (fonts, images)
# cost no CMake string processing.

# When cross-compiling (Windows) the tool is built for the machine that builds.
if(CMAKE_CROSSCOMPILING)
  find_program(TIDEWELL_HOST_CXX NAMES c++ g++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
  set(tidewell_embed_tool "${CMAKE_BINARY_DIR}/host/tidewell_embed_tool")
  add_custom_command(
    OUTPUT "${tidewell_embed_tool}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/host"
    COMMAND "${TIDEWELL_HOST_CXX}" -std=c++20 -O2 "${CMAKE_CURRENT_LIST_DIR}/embed_tool.cpp" -o "${tidewell_embed_tool}"
    DEPENDS "${CMAKE_CURRENT_LIST_DIR}/embed_tool.cpp"
    COMMENT "Building the resource embedding tool for this machine"
    VERBATIM)
else()
  add_executable(tidewell_embed_tool "${CMAKE_CURRENT_LIST_DIR}/embed_tool.cpp")
  set(tidewell_embed_tool tidewell_embed_tool)
endif()

function(tidewell_embed_resources target dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE "${dir}" "${dir}/*")
  list(FILTER files EXCLUDE REGEX "(^|/)\\.")
  list(SORT files)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_data.cpp")
  set(abs_files "")
  foreach(f IN LISTS files)
    list(APPEND abs_files "${dir}/${f}")
  endforeach()
  add_custom_command(
    OUTPUT "${out}"
    COMMAND "${tidewell_embed_tool}" "${out}" "${dir}" ${files}
    DEPENDS "${tidewell_embed_tool}" ${abs_files}
    COMMENT "Embedding resources"
    VERBATIM)
  add_library(${target} STATIC "${out}" "${CMAKE_SOURCE_DIR}/src/resources.cpp")
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}/src")
endfunction()
