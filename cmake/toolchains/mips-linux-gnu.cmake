# 32-bit MIPS Linux, big-endian, with Debian's g++-mips-linux-gnu and qemu-user's qemu-mips for the tests.
set(CMAKE_SYSTEM_PROCESSOR mips)
set(kwadrat_triple mips-linux-gnu)
set(kwadrat_qemu qemu-mips)
include(${CMAKE_CURRENT_LIST_DIR}/../debian-cross.cmake)
