# Shared by the Linux cross toolchains: VESSMAR_TRIPLET names Debian's cross compiler
# and its library root, VESSMAR_QEMU the qemu-user program that runs what it builds.
set(CMAKE_C_COMPILER ${VESSMAR_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${VESSMAR_TRIPLET}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${VESSMAR_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# -L: the target's dynamic loader and C library live under the cross root.
set(CMAKE_CROSSCOMPILING_EMULATOR ${VESSMAR_QEMU} -L /usr/${VESSMAR_TRIPLET})
