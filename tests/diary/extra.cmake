# The diary's crash-test writer, killed by the kill test during its changes.
add_executable(diary_add_loop "${CMAKE_CURRENT_LIST_DIR}/add_loop.cpp")
target_link_libraries(diary_add_loop PRIVATE tidewell_diary)
target_include_directories(diary_add_loop PRIVATE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/tests")
if(TARGET tests_diary)
  add_dependencies(tests_diary diary_add_loop)
  target_compile_definitions(tests_diary PRIVATE TIDEWELL_DIARY_ADD_LOOP="$<TARGET_FILE:diary_add_loop>")
endif()
