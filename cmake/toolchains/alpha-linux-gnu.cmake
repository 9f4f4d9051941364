# Alpha Linux, with Debian's g++-alpha-linux-gnu and qemu-user's qemu-alpha for the tests.
set(CMAKE_SYSTEM_PROCESSOR alpha)
set(kwadrat_triple alpha-linux-gnu)
set(kwadrat_qemu qemu-alpha)
include(${CMAKE_CURRENT_LIST_DIR}/../debian-cross.cmake)
