# 64-bit MIPS Linux, big-endian, with Debian's g++-mips64-linux-gnuabi64 and qemu-user's qemu-mips64 for the tests.
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(kwadrat_triple mips64-linux-gnuabi64)
set(kwadrat_qemu qemu-mips64)
include(${CMAKE_CURRENT_LIST_DIR}/../debian-cross.cmake)
