# vessmar_add_test(<name> SOURCES <file>... LIBRARIES <target>...
#                  [WINDOW] [SCREENS <json>] [ENVIRONMENT <VAR=value>...])
# vessmar_add_test(<name> RUNS <test target> [ARGS <argument>...] [WINDOW] [SCREENS <json>]
#                  [ENVIRONMENT ...])
#
# Builds one test executable from SOURCES, links it to LIBRARIES the way the program links
# them and registers it with CTest under <name>; with RUNS, registers another run of a
# test executable built before, with ARGS passed to it. GoogleTest tests get gtest_main. A WINDOW test is a Qt Test
# program on Qt's offscreen platform (no display needed); SCREENS gives that platform a
# JSON configuration of screens and their resolutions.
function(vessmar_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "WINDOW" "RUNS;SCREENS" "SOURCES;LIBRARIES;ENVIRONMENT;ARGS")
    set(executable ${arg_RUNS})
    if(NOT executable)
        set(executable ${name})
        add_executable(${name} ${arg_SOURCES})
        target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
        if(arg_WINDOW)
            target_link_libraries(${name} PRIVATE Qt6::Test)
            set_target_properties(${name} PROPERTIES AUTOMOC ON)
        else()
            target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main)
        endif()
    endif()

    set(environment ${arg_ENVIRONMENT})
    if(arg_WINDOW)
        set(platform offscreen)
        if(arg_SCREENS)
            string(APPEND platform ":configfile=${arg_SCREENS}")
        endif()
        list(APPEND environment QT_QPA_PLATFORM=${platform} QT_QPA_PLATFORMTHEME=)
    endif()
    add_test(NAME ${name} COMMAND ${executable} ${arg_ARGS})
    if(CMAKE_SYSTEM_NAME STREQUAL Windows AND CMAKE_CROSSCOMPILING_EMULATOR)
        vessmar_use_wine(${name} environment)
    endif()
    if(environment)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
    endif()
endfunction()

# Windows tests run under Wine in a private prefix in the build folder. Two tests of
# their own create it (and keep its server running) before the first and end every
# process in it after the last, so that nothing a test started is left running.
function(vessmar_use_wine test environmentVariable)
    set(prefix WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix)
    get_property(defined GLOBAL PROPERTY vessmar_wine_fixture)
    if(NOT defined)
        set_property(GLOBAL PROPERTY vessmar_wine_fixture ON)
        add_test(NAME wine_start COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --start)
        add_test(NAME wine_stop COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --stop)
        set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine ENVIRONMENT ${prefix})
        set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine ENVIRONMENT ${prefix})
    endif()
    set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED wine)
    set(${environmentVariable} ${${environmentVariable}} ${prefix} PARENT_SCOPE)
endfunction()
