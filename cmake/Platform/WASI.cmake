# CMake has no platform file of its own for WASI programs.
set(WASI 1)
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
# Headers and libraries in the usual Unix places of the target's roots.
include(Platform/UnixPaths)
