# cmake -DOBJDUMP=<objdump> -DPROGRAM=<vessmar.exe> -P imports.cmake
# Fails when the program imports a DLL that is not part of every Windows, or imports by
# name a function that Windows Vista does not have.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} could not read ${PROGRAM}")
endif()

set(systemLibraries kernel32.dll user32.dll gdi32.dll msvcrt.dll)
string(REGEX MATCHALL "DLL Name: [^\n]+" imported "${dump}")
if(NOT imported)
    message(FATAL_ERROR "No imports found in ${PROGRAM}")
endif()
foreach(entry IN LISTS imported)
    string(REPLACE "DLL Name: " "" library "${entry}")
    string(STRIP "${library}" library)
    string(TOLOWER "${library}" library)
    if(NOT library IN_LIST systemLibraries)
        message(SEND_ERROR "${PROGRAM} imports ${library}, not one of ${systemLibraries}")
    endif()
endforeach()

foreach(newer GetDpiForWindow AdjustWindowRectExForDpi TaskDialogIndirect TaskDialog)
    if(dump MATCHES "[ \t]${newer}\n")
        message(SEND_ERROR "${PROGRAM} imports ${newer}, which Windows Vista lacks")
    endif()
endforeach()
