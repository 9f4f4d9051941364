# 64-bit MIPS Linux, little-endian, with Debian's g++-mips64el-linux-gnuabi64 and qemu-user's qemu-mips64el for the tests.
set(CMAKE_SYSTEM_PROCESSOR mips64el)
set(kwadrat_triple mips64el-linux-gnuabi64)
set(kwadrat_qemu qemu-mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/../debian-cross.cmake)
