# SuperH (SH-4) Linux, little-endian, with Debian 13's g++-sh4-linux-gnu and qemu-user's qemu-sh4 for the tests.
set(CMAKE_SYSTEM_PROCESSOR sh4)
set(kwadrat_triple sh4-linux-gnu)
set(kwadrat_qemu qemu-sh4)
include(${CMAKE_CURRENT_LIST_DIR}/../debian-cross.cmake)
