# WebAssembly for WASI, with Debian's clang, lld, llvm-14, wasi-libc, libc++-14-dev-wasm32,
# libc++abi-14-dev-wasm32 and libclang-rt-14-dev-wasm32, and node's WASI for the
# tests (cmake/wasi-run.sh).
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/..)
if(NOT CMAKE_C_COMPILER)
  set(CMAKE_C_COMPILER clang)
endif()
if(NOT CMAKE_CXX_COMPILER)
  set(CMAKE_CXX_COMPILER clang++)
endif()
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_LIBRARY_ARCHITECTURE wasm32-wasi)
# GNU ar cannot index wasm objects, and wasm-ld needs the index (Debian's llvm-14).
find_program(CMAKE_AR NAMES llvm-ar llvm-ar-14 REQUIRED)
find_program(CMAKE_RANLIB NAMES llvm-ranlib llvm-ranlib-14 REQUIRED)

# Debian lays the WASI sysroot out in /usr beside the host's own headers, so
# only its wasm32-wasi folders may be searched for headers.  These C flags
# and the archiver above build MPFR for the model test too (see
# tools/target-mpfr.sh).
set(kwadrat_wasi_sysroot /usr)
string(JOIN " " CMAKE_C_FLAGS_INIT
  --sysroot=${kwadrat_wasi_sysroot} -nostdlibinc
  -isystem ${kwadrat_wasi_sysroot}/include/wasm32-wasi)
# libc++'s headers before the C library's; wasm32 has no exceptions in this
# toolchain.
string(JOIN " " CMAKE_CXX_FLAGS_INIT
  --sysroot=${kwadrat_wasi_sysroot} -nostdlibinc
  -isystem ${kwadrat_wasi_sysroot}/include/wasm32-wasi/c++/v1
  -isystem ${kwadrat_wasi_sysroot}/include/wasm32-wasi -fno-exceptions)
# The header flags are passed to the linking driver too, which has no use for them.
# Debian's C library for WASI carries DWARF, three quarters of a linked
# kwadrat.wasm, and the functions' names, a twentieth: every program is
# linked without either, so that the bytes the suite runs are the bytes the
# page and the npm package ship, and the page keeps within its size.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wno-unused-command-line-argument -Wl,--strip-all")

set(kwadrat_target_root ${kwadrat_wasi_sysroot})
set(kwadrat_emulator sh ${CMAKE_CURRENT_LIST_DIR}/../wasi-run.sh)
include(${CMAKE_CURRENT_LIST_DIR}/../cross-target.cmake)
