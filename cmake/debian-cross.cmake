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

# Libraries and headers come from the target's own tree, never the host's; more
# roots, such as a folder with the target's MPFR, can be given on the command line.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${kwadrat_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${kwadrat_qemu} -L /usr/${kwadrat_triple}
  CACHE STRING "Command that runs the target's programs on this machine")
