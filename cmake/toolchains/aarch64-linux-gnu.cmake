# 64-bit ARM Linux, with Debian's g++-aarch64-linux-gnu and qemu-user's qemu-aarch64 for the tests.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(kwadrat_triple aarch64-linux-gnu)
set(kwadrat_qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/../debian-cross.cmake)
