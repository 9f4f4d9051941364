# 64-bit Windows, with Debian's g++-mingw-w64-x86-64, and wine for the tests.
# The posix thread model: GoogleTest needs std::mutex, which win32's lacks.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_CXX_COMPILER_TARGET x86_64-w64-mingw32)

set(kwadrat_target_root /usr/x86_64-w64-mingw32)
set(kwadrat_emulator sh ${CMAKE_CURRENT_LIST_DIR}/../wine-run.sh)
include(${CMAKE_CURRENT_LIST_DIR}/../cross-target.cmake)
