# The update check against the feed client's local HTTPS test server.
if(TARGET tests_ui)
  find_package(OpenSSL 3 REQUIRED)
  target_sources(tests_ui PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/update/tls_server.cpp")
  target_link_libraries(tests_ui PRIVATE OpenSSL::SSL OpenSSL::Crypto)
endif()

# The program's real window under a display (Xvfb when there is none): each
# program opens pages, drives them and saves PNG files in the build tree.
function(tidewell_window_test name)
  add_executable(ui_${name} "${CMAKE_CURRENT_SOURCE_DIR}/ui/${name}_main.cpp")
  target_link_libraries(ui_${name} PRIVATE tidewell_ui)
  target_compile_definitions(ui_${name} PRIVATE TIDEWELL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  target_include_directories(ui_${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  add_test(NAME ui_${name}
    COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/toolkit/with_display.sh"
            "$<TARGET_FILE:ui_${name}>" "${CMAKE_BINARY_DIR}")
  set_tests_properties(ui_${name} PROPERTIES TIMEOUT 120)
endfunction()

# About, links and help: about-*.png, links-*.png, help-*.png.
tidewell_window_test(screenshots)
# The nutrient calculator: recipe, backward dose, dialogs and a row error
# (nutrients-*.png).
tidewell_window_test(nutrients_look)
# The water change, mixing and remineralisation pages, by day in English and
# by night in Croatian with an error (water-*.png, remin-*.png).
tidewell_window_test(water_look)
# The liquid fertiliser page: a loaded product with a partial result by day,
# an error and the delete question in Croatian by night (liquid-*.png).
tidewell_window_test(liquid_look)
# The CO2 calculator and the CO2 table, by day and by night, in "three" mode
# and with a range that gives no table (co2calc-*.png, co2table-*.png).
tidewell_window_test(co2_look)
# Every page of the window in English by day and in Croatian by night, the
# tank form and refused settings (tour-*.png).
tidewell_window_test(tour)

# The nutrient page at 800 × 600 and every page at the smallest window, in
# English by day and in Croatian by night (small-*.png).
tidewell_window_test(small_look)

# The keyboard's focus mark by day and by night, a dialog over a dialog, the
# Croatian tab row in a narrow window and figures wrapped in their cards
# (keyboard-*.png, dialogs-stacked-*.png, tabs-hr-800.png, figures-*.png).
tidewell_window_test(keyboard_look)

# The diary page with a month of events, English by day and Croatian by
# night with the chart's readout, and the dialogs that record into it
# (diary-*.png).
tidewell_window_test(diary_look)

# A person at the real window: the program's own window (ui_input_agent,
# which tells where things are drawn) driven through XTest and read back from
# the X server by ui_real_input, under Xvfb with and without a window
# manager. The same driver runs the Windows program under Wine (tests/windows).
add_executable(ui_input_agent "${CMAKE_CURRENT_SOURCE_DIR}/ui/real_input/agent_main.cpp")
target_link_libraries(ui_input_agent PRIVATE tidewell_ui)
find_package(X11 REQUIRED)
add_library(tidewell_x_session STATIC "${CMAKE_CURRENT_SOURCE_DIR}/ui/real_input/x_session.cpp")
target_include_directories(tidewell_x_session PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(tidewell_x_session PUBLIC X11::X11 X11::Xtst X11::Xdamage nlohmann_json::nlohmann_json )
pkg_check_modules(X_SESSION_STB REQUIRED IMPORTED_TARGET stb)
target_link_libraries(tidewell_x_session PRIVATE PkgConfig::X_SESSION_STB)
add_executable(ui_real_input "${CMAKE_CURRENT_SOURCE_DIR}/ui/real_input/real_input_main.cpp")
target_link_libraries(ui_real_input PRIVATE tidewell_x_session)
# Under the window manager each select is opened and chosen once (--quick);
# without one, its first option is chosen back too.
add_test(NAME ui_real_input_bare
  COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/ui/real_input/run.sh" bare "$<TARGET_FILE:ui_real_input>"
          --shots "${CMAKE_BINARY_DIR}" -- "$<TARGET_FILE:ui_input_agent>")
add_test(NAME ui_real_input_wm
  COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/ui/real_input/run.sh" wm "$<TARGET_FILE:ui_real_input>"
          --quick --shots "${CMAKE_BINARY_DIR}" -- "$<TARGET_FILE:ui_input_agent>")
set_tests_properties(ui_real_input_bare ui_real_input_wm PROPERTIES TIMEOUT 600)

# The program asked to end by SIGTERM, SIGINT and SIGHUP ends through its own
# closing path with its files as they were.
add_test(NAME ui_end_request
  COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/toolkit/with_display.sh"
          sh "${CMAKE_CURRENT_SOURCE_DIR}/ui/end_request/run.sh" "$<TARGET_FILE:tidewell>")
set_tests_properties(ui_end_request PROPERTIES TIMEOUT 120)

# The window on a 1366 x 768 screen under openbox: inside the screen, and
# where the user left it in the next run.
add_test(NAME ui_window_place
  COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/ui/window_place/run.sh" "$<TARGET_FILE:tidewell>")
set_tests_properties(ui_window_place PROPERTIES TIMEOUT 120)

# On a display whose OpenGL is too old the program says why it cannot start,
# in the language of its settings, and ends with a failure status.
add_test(NAME ui_no_renderer COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/ui/no_renderer.sh" "$<TARGET_FILE:tidewell>")
set_tests_properties(ui_no_renderer PROPERTIES TIMEOUT 60)
