# Shared by the Windows cross toolchains: VESSMAR_TRIPLET names Debian's mingw-w64
# compiler. Everything is linked statically, so that a program needs no DLL of the
# compiler beside it.
set(CMAKE_C_COMPILER ${VESSMAR_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VESSMAR_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VESSMAR_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${VESSMAR_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
