# The portable zip holds exactly vessmar.exe (the program built here) and README.txt.
#   cmake -DZIP=<zip> -DEXE=<vessmar.exe> -DWORK=<folder> -P check-zip.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${ZIP}" WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE result)
file(GLOB contents RELATIVE "${WORK}" "${WORK}/*")
list(SORT contents)
if(NOT result EQUAL 0 OR NOT contents STREQUAL "README.txt;vessmar.exe")
    message(FATAL_ERROR "the zip holds: ${contents}")
endif()
file(SHA256 "${WORK}/vessmar.exe" packed)
file(SHA256 "${EXE}" built)
if(NOT packed STREQUAL built)
    message(FATAL_ERROR "the zip's vessmar.exe is not the program built here")
endif()
file(READ "${WORK}/README.txt" readme HEX)
# A byte-order mark, "n över k" in UTF-8 and CRLF line ends.
if(NOT readme MATCHES "^efbbbf" OR NOT readme MATCHES "6e20c3b6766572206b" OR NOT readme MATCHES "0d0a")
    message(FATAL_ERROR "the read-me is not UTF-8 text with CRLF line ends")
endif()
