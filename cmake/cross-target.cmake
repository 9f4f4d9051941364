# What every toolchain file here shares: set kwadrat_target_root (the target's
# own tree) and kwadrat_emulator (the command that runs its programs on this
# machine), then include this file.  Libraries and headers come from the
# target's tree, never the host's; more roots, such as a folder with the
# target's MPFR, can be given in CMAKE_FIND_ROOT_PATH on the command line.
list(APPEND CMAKE_FIND_ROOT_PATH ${kwadrat_target_root})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${kwadrat_emulator}
  CACHE STRING "Command that runs the target's programs on this machine")
