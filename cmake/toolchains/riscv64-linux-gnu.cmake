# 64-bit RISC-V Linux, with Debian's g++-riscv64-linux-gnu and qemu-user's qemu-riscv64 for the tests.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(kwadrat_triple riscv64-linux-gnu)
set(kwadrat_qemu qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/../debian-cross.cmake)
