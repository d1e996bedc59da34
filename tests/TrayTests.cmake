add_executable(one_instance_helper one_instance_helper.cpp)
target_link_libraries(one_instance_helper PRIVATE verdanel_tray)
set_target_properties(one_instance_helper PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
verdanel_add_test(single_instance_test SOURCES single_instance_test.cpp LIBS verdanel_tray)
target_compile_definitions(single_instance_test PRIVATE
    VERDANEL_ONE_INSTANCE_HELPER="$<TARGET_FILE:one_instance_helper>")
add_dependencies(single_instance_test one_instance_helper)
verdanel_add_test(tray_menu_test SOURCES tray_menu_test.cpp LIBS verdanel_tray)
verdanel_add_test(tray_icon_test SOURCES tray_icon_test.cpp LIBS verdanel_tray)
verdanel_add_test(tray_desktop_test SOURCES tray_desktop_test.cpp LIBS verdanel_tray ENV desktop)
verdanel_add_test(tray_form_test SOURCES tray_form_test.cpp LIBS verdanel_app)
# The whole program, started as real processes from a program folder of the test's own.
verdanel_add_test(program_desktop_test SOURCES program_desktop_test.cpp ENV desktop
                  LIBS verdanel_audio Qt6::Widgets)
target_include_directories(program_desktop_test PRIVATE ${PROJECT_SOURCE_DIR}/app ${PROJECT_SOURCE_DIR}/player)
target_compile_definitions(program_desktop_test PRIVATE VERDANEL_PROGRAM="$<TARGET_FILE:verdanel>")
add_dependencies(program_desktop_test verdanel)
# The media controls of the whole program, on the display's private session bus.
verdanel_add_test(program_mpris_test SOURCES program_mpris_test.cpp ENV desktop
                  LIBS verdanel_audio Qt6::Widgets)
target_include_directories(program_mpris_test PRIVATE ${PROJECT_SOURCE_DIR}/app ${PROJECT_SOURCE_DIR}/player)
target_compile_definitions(program_mpris_test PRIVATE VERDANEL_PROGRAM="$<TARGET_FILE:verdanel>")
add_dependencies(program_mpris_test verdanel)
verdanel_add_test(autostart_test SOURCES autostart_test.cpp LIBS verdanel_app)
verdanel_add_test(remote_control_test SOURCES remote_control_test.cpp LIBS verdanel_app)
# The player driven by a second start of the whole program.
verdanel_add_test(program_commands_test SOURCES program_commands_test.cpp ENV desktop
                  LIBS verdanel_audio Qt6::Widgets Qt6::Network)
target_include_directories(program_commands_test PRIVATE ${PROJECT_SOURCE_DIR}/app ${PROJECT_SOURCE_DIR}/player)
target_compile_definitions(program_commands_test PRIVATE VERDANEL_PROGRAM="$<TARGET_FILE:verdanel>")
add_dependencies(program_commands_test verdanel)
