# vessmar_add_test(<name> SOURCES <file>... LIBRARIES <target>... [WINDOW] [ENVIRONMENT <VAR=value>...])
#
# Builds one test executable from SOURCES, links it to LIBRARIES the way the program links
# them and registers it with CTest under <name>. GoogleTest tests get gtest_main; a WINDOW
# test is a Qt Test program and runs on Qt's offscreen platform, so it needs no display.
function(vessmar_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "WINDOW" "" "SOURCES;LIBRARIES;ENVIRONMENT")
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
    set(environment ${arg_ENVIRONMENT})
    if(arg_WINDOW)
        target_link_libraries(${name} PRIVATE Qt6::Test)
        list(APPEND environment QT_QPA_PLATFORM=offscreen)
    else()
        target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main)
    endif()
    add_test(NAME ${name} COMMAND ${name})
    if(environment)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
    endif()
endfunction()
