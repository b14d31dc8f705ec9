# The portable zip holds exactly vessmar.exe (the program built here), README.txt and
# NOTICES.txt, the texts as Notepad reads them, the notices those of notices.list.
#   cmake -DZIP=<zip> -DEXE=<vessmar.exe> -DWORK=<folder> -DLIST=<notices.list>
#         -DCHECK_NOTICES=<check-notices.cmake> -P check-zip.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${ZIP}" WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE result)
file(GLOB contents RELATIVE "${WORK}" "${WORK}/*")
list(SORT contents)
if(NOT result EQUAL 0 OR NOT contents STREQUAL "NOTICES.txt;README.txt;vessmar.exe")
    message(FATAL_ERROR "the zip holds: ${contents}")
endif()
file(SHA256 "${WORK}/vessmar.exe" packed)
file(SHA256 "${EXE}" built)
if(NOT packed STREQUAL built)
    message(FATAL_ERROR "the zip's vessmar.exe is not the program built here")
endif()
foreach(name README.txt NOTICES.txt)
    file(READ "${WORK}/${name}" text HEX)
    # A byte-order mark, "n över k" (the read-me) or "Notices" in UTF-8, CRLF line ends.
    if(name STREQUAL README.txt)
        set(words "6e20c3b6766572206b")
    else()
        set(words "4e6f7469636573")
    endif()
    if(NOT text MATCHES "^efbbbf" OR NOT text MATCHES "${words}" OR NOT text MATCHES "0d0a")
        message(FATAL_ERROR "${name} is not UTF-8 text with CRLF line ends")
    endif()
endforeach()
set(DOWNLOAD windows)
set(FILE "${WORK}/NOTICES.txt")
include("${CHECK_NOTICES}")
