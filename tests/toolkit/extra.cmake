# The real-window test: the demonstration tree in a GLFW window (under Xvfb
# when there is no display), saved as toolkit-window.png in the build tree.
add_executable(toolkit_real_window "${CMAKE_CURRENT_SOURCE_DIR}/toolkit/real_window_main.cpp")
target_link_libraries(toolkit_real_window PRIVATE tidewell_toolkit)
target_include_directories(toolkit_real_window PRIVATE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/tests")
target_compile_definitions(toolkit_real_window PRIVATE TIDEWELL_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_test(NAME toolkit_real_window
  COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/toolkit/with_display.sh"
          "$<TARGET_FILE:toolkit_real_window>" "${CMAKE_BINARY_DIR}/toolkit-window.png")
set_tests_properties(toolkit_real_window PROPERTIES TIMEOUT 120)
