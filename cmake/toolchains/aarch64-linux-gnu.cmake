# 64-bit ARM Linux with Debian's cross compiler. Programs and tests run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(VESSMAR_TRIPLET aarch64-linux-gnu)
set(VESSMAR_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
