# 32-bit x86 Linux with Debian's cross compiler, GCC's default flags (x87 arithmetic).
# Programs and tests run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(VESSMAR_TRIPLET i686-linux-gnu)
set(VESSMAR_QEMU qemu-i386-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
