# Gathers the files of a Windows download in one folder, as they are shipped, each with
# the same time (SOURCE_DATE_EPOCH's), so that the zip and the installer made from the
# folder depend on the files' contents alone. Text files are written with a byte-order
# mark and CRLF line ends, as every Notepad since Windows Vista reads UTF-8 text.
#   cmake -DSTAGE=<folder> -DEPOCH=<seconds> -DEXE=<vessmar.exe>
#         -DTEXTS=<README.txt>,<NOTICES.txt>,... -P stage.cmake
file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}")
file(COPY_FILE "${EXE}" "${STAGE}/vessmar.exe")
set(files "${STAGE}/vessmar.exe")
string(ASCII 239 187 191 bom)
string(REPLACE "," ";" texts "${TEXTS}")
foreach(source IN LISTS texts)
    get_filename_component(name "${source}" NAME)
    file(READ "${source}" text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE "${STAGE}/${name}" "${bom}${text}")
    list(APPEND files "${STAGE}/${name}")
endforeach()
execute_process(COMMAND touch -d "@${EPOCH}" ${files} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "could not set the times in ${STAGE}")
endif()
