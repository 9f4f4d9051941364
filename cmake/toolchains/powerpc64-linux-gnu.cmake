# POWER Linux, big-endian, with Debian's g++-powerpc64-linux-gnu and qemu-user's qemu-ppc64 for the tests.
set(CMAKE_SYSTEM_PROCESSOR ppc64)
set(kwadrat_triple powerpc64-linux-gnu)
set(kwadrat_qemu qemu-ppc64)
include(${CMAKE_CURRENT_LIST_DIR}/../debian-cross.cmake)
