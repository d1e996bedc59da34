# The window: its shape, dragging, pages, help and message box, on a real X display.
verdanel_add_test(window_test SOURCES window_test.cpp LIBS verdanel_app Qt6::Test ENV x11)
verdanel_add_test(platform_test SOURCES platform_test.cpp LIBS verdanel_app)

# Screenshots of the window for people to look at: scripts/screenshots.sh.
add_executable(window_screenshots window_screenshots.cpp)
target_link_libraries(window_screenshots PRIVATE verdanel_app Qt6::Test)
set_target_properties(window_screenshots PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
