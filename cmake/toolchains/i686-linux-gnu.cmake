# 32-bit x86 Linux, with Debian's g++-i686-linux-gnu and qemu-user's qemu-i386 for the tests.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(kwadrat_triple i686-linux-gnu)
set(kwadrat_qemu qemu-i386)
set(kwadrat_multiarch i386-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/../debian-cross.cmake)
