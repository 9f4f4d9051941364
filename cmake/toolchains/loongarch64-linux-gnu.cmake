# 64-bit LoongArch Linux, with Debian 13's g++-loongarch64-linux-gnu and qemu-user's qemu-loongarch64 for the tests.
set(CMAKE_SYSTEM_PROCESSOR loongarch64)
set(kwadrat_triple loongarch64-linux-gnu)
set(kwadrat_qemu qemu-loongarch64)
include(${CMAKE_CURRENT_LIST_DIR}/../debian-cross.cmake)
