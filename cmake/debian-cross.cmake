# What a toolchain file for one of Debian's Linux cross compilers shares: set
# kwadrat_triple (the GNU triple), kwadrat_qemu (the qemu-user program that
# runs its binaries here) and, where it differs from the triple,
# kwadrat_multiarch (Debian's folder name for the target's libraries), then
# include this file.
#
# The compilers are Debian's cross GCC unless others are given: clang, given as
# -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang, targets the same triple.
set(CMAKE_SYSTEM_NAME Linux)
if(NOT CMAKE_C_COMPILER)
  set(CMAKE_C_COMPILER ${kwadrat_triple}-gcc)
endif()
if(NOT CMAKE_CXX_COMPILER)
  set(CMAKE_CXX_COMPILER ${kwadrat_triple}-g++)
endif()
set(CMAKE_C_COMPILER_TARGET ${kwadrat_triple})
set(CMAKE_CXX_COMPILER_TARGET ${kwadrat_triple})
if(NOT DEFINED kwadrat_multiarch)
  set(kwadrat_multiarch ${kwadrat_triple})
endif()
set(CMAKE_LIBRARY_ARCHITECTURE ${kwadrat_multiarch})

set(kwadrat_target_root /usr/${kwadrat_triple})
set(kwadrat_emulator ${kwadrat_qemu} -L ${kwadrat_target_root})
include(${CMAKE_CURRENT_LIST_DIR}/cross-target.cmake)
