# 32-bit POWER Linux, big-endian, with Debian 13's g++-powerpc-linux-gnu and qemu-user's qemu-ppc for the tests.
set(CMAKE_SYSTEM_PROCESSOR ppc)
set(kwadrat_triple powerpc-linux-gnu)
set(kwadrat_qemu qemu-ppc)
include(${CMAKE_CURRENT_LIST_DIR}/../debian-cross.cmake)
