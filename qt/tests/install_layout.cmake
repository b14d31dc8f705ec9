# Installs the build into a fresh staging folder and checks what lands where.
#   cmake -DBUILD_DIR=<build> -DSTAGE=<folder> -DID=<application id> -P install_layout.cmake
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${STAGE}"
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(file
        bin/vessmar
        share/applications/${ID}.desktop
        share/metainfo/${ID}.metainfo.xml
        share/icons/hicolor/64x64/apps/${ID}.png
        share/icons/hicolor/scalable/apps/${ID}.svg
        share/doc/vessmar/copyright)
    if(NOT EXISTS "${STAGE}/${file}")
        message(FATAL_ERROR "missing after install: ${file}")
    endif()
endforeach()
# Nothing of the tests, benchmarks or libraries is installed.
file(GLOB_RECURSE installed RELATIVE "${STAGE}" "${STAGE}/*")
list(LENGTH installed count)
if(NOT count EQUAL 6)
    message(FATAL_ERROR "unexpected installed files: ${installed}")
endif()
