# 32-bit ARM Linux, soft-float (Debian's armel), with Debian's g++-arm-linux-gnueabi and qemu-user's qemu-arm for the tests.
set(CMAKE_SYSTEM_PROCESSOR armv5tel)
set(kwadrat_triple arm-linux-gnueabi)
set(kwadrat_qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/../debian-cross.cmake)
