# The portable download: vessmar.exe and a short read-me in one zip.
#   cmake -DEXE=<vessmar.exe> -DREADME=<README.txt> -DZIP=<output.zip> -P make-zip.cmake
# The read-me is written with a byte-order mark and CRLF line ends, as every Notepad
# since Windows Vista reads UTF-8 text.
get_filename_component(work "${ZIP}" DIRECTORY)
set(stage "${work}/zip-stage")
file(REMOVE_RECURSE "${stage}")
file(MAKE_DIRECTORY "${stage}")
file(COPY_FILE "${EXE}" "${stage}/vessmar.exe")
file(READ "${README}" text)
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 bom)
file(WRITE "${stage}/README.txt" "${bom}${text}")
file(REMOVE "${ZIP}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf "${ZIP}" --format=zip vessmar.exe README.txt
    WORKING_DIRECTORY "${stage}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "could not write ${ZIP}")
endif()
