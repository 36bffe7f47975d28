# The program's real window under a display (Xvfb when there is none): the
# About page and the other pages saved as PNG files in the build tree.
add_executable(ui_screenshots "${CMAKE_CURRENT_SOURCE_DIR}/ui/screenshots_main.cpp")
target_link_libraries(ui_screenshots PRIVATE tidewell_ui)
target_compile_definitions(ui_screenshots PRIVATE TIDEWELL_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_test(NAME ui_screenshots
  COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/toolkit/with_display.sh"
          "$<TARGET_FILE:ui_screenshots>" "${CMAKE_BINARY_DIR}")
set_tests_properties(ui_screenshots PROPERTIES TIMEOUT 120)

# The nutrient calculator in the real window: recipe, backward dose, dialogs
# and a row error, saved as nutrients-*.png in the build tree.
add_executable(ui_nutrients_look "${CMAKE_CURRENT_SOURCE_DIR}/ui/nutrients_look_main.cpp")
target_link_libraries(ui_nutrients_look PRIVATE tidewell_ui)
target_compile_definitions(ui_nutrients_look PRIVATE TIDEWELL_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_test(NAME ui_nutrients_look
  COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/toolkit/with_display.sh"
          "$<TARGET_FILE:ui_nutrients_look>" "${CMAKE_BINARY_DIR}")
set_tests_properties(ui_nutrients_look PROPERTIES TIMEOUT 120)

# The keyboard's focus mark by day and by night, a dialog over a dialog and
# the Croatian tab row in a narrow window, saved as PNG files in the build tree.
add_executable(ui_keyboard_look "${CMAKE_CURRENT_SOURCE_DIR}/ui/keyboard_look_main.cpp")
target_link_libraries(ui_keyboard_look PRIVATE tidewell_ui)
target_compile_definitions(ui_keyboard_look PRIVATE TIDEWELL_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_test(NAME ui_keyboard_look
  COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/toolkit/with_display.sh"
          "$<TARGET_FILE:ui_keyboard_look>" "${CMAKE_BINARY_DIR}")
set_tests_properties(ui_keyboard_look PROPERTIES TIMEOUT 120)
