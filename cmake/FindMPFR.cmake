# Finds MPFR and the GMP under it, as the imported target MPFR::mpfr, where
# it links for the target: MPFR_FOUND.
#
# A cross build takes it from the folders given in CMAKE_FIND_ROOT_PATH
# beyond the target's own tree (kwadrat_target_root, of the toolchain file):
# that tree may be the host's /usr (WASI's is, on Debian), and the host's
# MPFR is no use there.  Without such folders it takes the target's MPFR as
# Debian's multiarch installs it (libmpfr-dev:arm64), in the target's own
# folders of /usr/lib and /usr/include.  Its programs run under an emulator
# that finds only the target's system libraries, so there MPFR and GMP are
# linked in.
include(CheckCXXSourceCompiles)
include(FindPackageHandleStandardArgs)

set(_mpfr_roots)
set(_mpfr_search)
set(_mpfr_static)
set(_gmp_static)
set(_mpfr_multiarch)
if(CMAKE_CROSSCOMPILING)
  set(_mpfr_roots ${CMAKE_FIND_ROOT_PATH})
  list(REMOVE_ITEM _mpfr_roots / /usr ${kwadrat_target_root})
  set(_mpfr_search ONLY_CMAKE_FIND_ROOT_PATH)
  set(_mpfr_static libmpfr.a)
  set(_gmp_static libgmp.a)
  if(NOT _mpfr_roots AND CMAKE_LIBRARY_ARCHITECTURE AND EXISTS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/libmpfr.a)
    set(_mpfr_multiarch ${CMAKE_LIBRARY_ARCHITECTURE})
  endif()
endif()
# What an earlier configure found, or did not, under other roots is looked
# for again.
if(NOT "${_mpfr_roots}${_mpfr_multiarch}" STREQUAL "${MPFR_SEARCHED_ROOTS}")
  unset(MPFR_INCLUDE_DIR CACHE)
  unset(GMP_INCLUDE_DIR CACHE)
  unset(MPFR_LIBRARY CACHE)
  unset(GMP_LIBRARY CACHE)
  unset(MPFR_LINKS CACHE)
endif()
set(MPFR_SEARCHED_ROOTS "${_mpfr_roots}${_mpfr_multiarch}" CACHE INTERNAL "The roots searched for MPFR")

set(_gmp_libraries)
# GMP raises SIGFPE on a division by zero, and WASI has raise() only in a
# library of its own.
if(WASI)
  find_library(WASI_SIGNAL_LIBRARY wasi-emulated-signal)
  if(WASI_SIGNAL_LIBRARY)
    list(APPEND _gmp_libraries ${WASI_SIGNAL_LIBRARY})
  endif()
endif()
set(_mpfr_mini_gmp OFF)
if(_mpfr_multiarch)
  # mpfr.h is the same for every architecture, gmp.h the target's own.
  set(_mpfr_in NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  find_path(MPFR_INCLUDE_DIR mpfr.h PATHS /usr/include/${_mpfr_multiarch} /usr/include ${_mpfr_in})
  find_path(GMP_INCLUDE_DIR gmp.h PATHS /usr/include/${_mpfr_multiarch} ${_mpfr_in})
  find_library(MPFR_LIBRARY libmpfr.a PATHS /usr/lib/${_mpfr_multiarch} ${_mpfr_in})
  find_library(GMP_LIBRARY libgmp.a PATHS /usr/lib/${_mpfr_multiarch} ${_mpfr_in})
  list(PREPEND _gmp_libraries ${GMP_LIBRARY})
elseif(NOT CMAKE_CROSSCOMPILING OR _mpfr_roots)
  set(_mpfr_target_roots ${CMAKE_FIND_ROOT_PATH})
  if(CMAKE_CROSSCOMPILING)
    set(CMAKE_FIND_ROOT_PATH ${_mpfr_roots})
  endif()
  find_path(MPFR_INCLUDE_DIR mpfr.h ${_mpfr_search})
  # An MPFR built over mini-gmp has it inside, and its mpfr.h includes
  # mini-gmp.h in place of gmp.h.
  find_path(GMP_INCLUDE_DIR NAMES gmp.h mini-gmp.h ${_mpfr_search})
  find_library(MPFR_LIBRARY NAMES ${_mpfr_static} mpfr ${_mpfr_search})
  if(GMP_INCLUDE_DIR AND NOT EXISTS "${GMP_INCLUDE_DIR}/gmp.h")
    set(_mpfr_mini_gmp ON)
  else()
    find_library(GMP_LIBRARY NAMES ${_gmp_static} gmp ${_mpfr_search})
    list(PREPEND _gmp_libraries ${GMP_LIBRARY})
  endif()
  set(CMAKE_FIND_ROOT_PATH ${_mpfr_target_roots})
endif()
if(MPFR_INCLUDE_DIR AND GMP_INCLUDE_DIR AND MPFR_LIBRARY AND (GMP_LIBRARY OR _mpfr_mini_gmp))
  set(CMAKE_REQUIRED_INCLUDES ${MPFR_INCLUDE_DIR} ${GMP_INCLUDE_DIR})
  set(CMAKE_REQUIRED_LIBRARIES ${MPFR_LIBRARY} ${_gmp_libraries})
  check_cxx_source_compiles([[
#include <mpfr.h>
int main() { return mpfr_get_emin() == 0; }]] MPFR_LINKS)
  unset(CMAKE_REQUIRED_INCLUDES)
  unset(CMAKE_REQUIRED_LIBRARIES)
endif()

find_package_handle_standard_args(MPFR REQUIRED_VARS MPFR_LIBRARY MPFR_INCLUDE_DIR GMP_INCLUDE_DIR MPFR_LINKS)
if(MPFR_FOUND AND NOT TARGET MPFR::mpfr)
  add_library(MPFR::mpfr UNKNOWN IMPORTED)
  set_target_properties(MPFR::mpfr PROPERTIES
    IMPORTED_LOCATION ${MPFR_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES "${MPFR_INCLUDE_DIR};${GMP_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "${_gmp_libraries}")
endif()
