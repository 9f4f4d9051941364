# 32-bit MIPS Linux, little-endian, with Debian's g++-mipsel-linux-gnu and qemu-user's qemu-mipsel for the tests.
set(CMAKE_SYSTEM_PROCESSOR mipsel)
set(kwadrat_triple mipsel-linux-gnu)
set(kwadrat_qemu qemu-mipsel)
include(${CMAKE_CURRENT_LIST_DIR}/../debian-cross.cmake)
