# kwadrat_hardening: the hardening flags that dpkg-buildflags gives Debian's
# packages of the Debian architecture DEB_ARCHITECTURE under
# DEB_BUILD_MAINT_OPTIONS=hardening=+all.  Only those it adds to what it
# gives with hardening=-all: the optimisation and debugging flags stay the
# build's, whose exactness the suite proves.  PIE is GCC's default on
# Debian, so dpkg-buildflags adds nothing for it.
# Without dpkg-buildflags there is no kwadrat_hardening, and no release.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
  message(STATUS "dpkg-buildflags not found: no release can be made here, as its Debian package takes its hardening flags from it (apt-get install dpkg-dev)")
  return()
endif()
add_library(kwadrat_hardening INTERFACE)
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  foreach(features +all -all)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=${features}
        DEB_HOST_ARCH=${DEB_ARCHITECTURE} ${DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags${features} UNIX_COMMAND "${flags}")
  endforeach()
  list(REMOVE_ITEM flags+all ${flags-all})
  if(kind STREQUAL LDFLAGS)
    target_link_options(kwadrat_hardening INTERFACE ${flags+all})
  else()
    target_compile_options(kwadrat_hardening INTERFACE ${flags+all})
  endif()
  message(STATUS "Hardening of the Debian package's program, ${kind}: ${flags+all}")
endforeach()
