# Sanitized code runs several times slower, and so do its tests: their time
# limits, and the latencies the whole-program tests allow the program
# (VERDANEL_TIME_FACTOR in tests/program/e2e), are multiplied by this factor.
set(VERDANEL_TIMEOUT_FACTOR 1)
if(VERDANEL_SANITIZE)
    set(VERDANEL_TIMEOUT_FACTOR 4)
endif()

# verdanel_add_test(<name> SOURCES ... [LIBS ...] [ENV pulse|x11|desktop])
#   pulse:   runs inside a private PulseAudio server with a null sink (ALSA "default" routes to it)
#   x11:     runs inside a private Xvfb display (and a private PulseAudio server)
#   desktop: as x11, plus a tray host
# Without ENV a test runs on Qt's offscreen platform and must not need a sound server.
# The test is labelled with its folder's VERDANEL_TEST_LABEL (`ctest -L audio`),
# and reaches the fixtures and drivers of tests/support/.
function(verdanel_add_test name)
    cmake_parse_arguments(T "" "ENV;TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT VERDANEL_TEST_LABEL)
        message(FATAL_ERROR "${name}: a test belongs in the folder of its module under tests/")
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    if(T_ENV)
        add_test(NAME ${name}
                 COMMAND ${PROJECT_SOURCE_DIR}/scripts/test-env.sh ${T_ENV} $<TARGET_FILE:${name}>)
    else()
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * ${VERDANEL_TIMEOUT_FACTOR}")
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS ${VERDANEL_TEST_LABEL})
endfunction()
