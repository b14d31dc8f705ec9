# 32-bit Windows with Debian's mingw-w64 (posix threads). Built and inspected only: these
# machines run no 32-bit Windows code, so no emulator is set and tests are not run.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(VESSMAR_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-cross.cmake)
