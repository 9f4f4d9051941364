# IBM Z Linux, big-endian, with Debian's g++-s390x-linux-gnu and qemu-user's qemu-s390x for the tests.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(kwadrat_triple s390x-linux-gnu)
set(kwadrat_qemu qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/../debian-cross.cmake)
