# 32-bit ARM Linux, hard-float (Debian's armhf), with Debian's g++-arm-linux-gnueabihf and qemu-user's qemu-arm for the tests.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(kwadrat_triple arm-linux-gnueabihf)
set(kwadrat_qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/../debian-cross.cmake)
