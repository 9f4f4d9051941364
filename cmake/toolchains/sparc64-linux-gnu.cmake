# 64-bit SPARC Linux, with Debian's g++-sparc64-linux-gnu and qemu-user's qemu-sparc64 for the tests.
set(CMAKE_SYSTEM_PROCESSOR sparc64)
set(kwadrat_triple sparc64-linux-gnu)
set(kwadrat_qemu qemu-sparc64)
include(${CMAKE_CURRENT_LIST_DIR}/../debian-cross.cmake)
