verdanel_add_test(ini_file_test SOURCES ini_file_test.cpp LIBS verdanel_app)
verdanel_add_test(wave_header_test SOURCES wave_header_test.cpp LIBS verdanel_app)
verdanel_add_test(auto_off_test SOURCES auto_off_test.cpp LIBS verdanel_app)
