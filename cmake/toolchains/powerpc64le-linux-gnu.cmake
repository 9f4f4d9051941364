# POWER Linux, little-endian, with Debian's g++-powerpc64le-linux-gnu and qemu-user's qemu-ppc64le for the tests.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(kwadrat_triple powerpc64le-linux-gnu)
set(kwadrat_qemu qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/../debian-cross.cmake)
