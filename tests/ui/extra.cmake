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

# The water change and mixing page and the remineralisation page in the real
# window, by day in English and by night in Croatian with an error, saved as
# water-*.png and remin-*.png in the build tree.
add_executable(ui_water_look "${CMAKE_CURRENT_SOURCE_DIR}/ui/water_look_main.cpp")
target_link_libraries(ui_water_look PRIVATE tidewell_ui)
target_compile_definitions(ui_water_look PRIVATE TIDEWELL_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_test(NAME ui_water_look
  COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/toolkit/with_display.sh"
          "$<TARGET_FILE:ui_water_look>" "${CMAKE_BINARY_DIR}")
set_tests_properties(ui_water_look PROPERTIES TIMEOUT 120)

# Every page of the window in English by day and in Croatian by night, and the
# tank form, saved as tour-*.png in the build tree.
add_executable(ui_tour "${CMAKE_CURRENT_SOURCE_DIR}/ui/tour_main.cpp")
target_link_libraries(ui_tour PRIVATE tidewell_ui)
target_compile_definitions(ui_tour PRIVATE TIDEWELL_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_test(NAME ui_tour
  COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/toolkit/with_display.sh"
          "$<TARGET_FILE:ui_tour>" "${CMAKE_BINARY_DIR}")
set_tests_properties(ui_tour PROPERTIES TIMEOUT 180)
