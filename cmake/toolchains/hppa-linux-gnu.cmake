# PA-RISC Linux, with Debian's g++-hppa-linux-gnu and qemu-user's qemu-hppa for the tests.
set(CMAKE_SYSTEM_PROCESSOR hppa)
set(kwadrat_triple hppa-linux-gnu)
set(kwadrat_qemu qemu-hppa)
include(${CMAKE_CURRENT_LIST_DIR}/../debian-cross.cmake)
