# Debian's cross compilers take glibc from its -cross packages, which follow
# the point releases alone; the target's own libc6-dev (by multiarch) has
# Debian's security updates.  Where that is installed, every file of glibc
# comes from it: its headers searched in place of the -cross ones (after
# libstdc++'s and GCC's own, whose #include_next needs them after), its start
# files and archives found first (-B).  A static program holds what it takes.
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_NAME STREQUAL Linux AND CMAKE_CXX_COMPILER_ID STREQUAL GNU
    AND kwadrat_target_root AND EXISTS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/libc.a)
  set(multiarch_include /usr/include/${CMAKE_LIBRARY_ARCHITECTURE})
  set(glibc_include_options -nostdinc)
  foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    if(dir STREQUAL "${kwadrat_target_root}/include")
      list(APPEND glibc_include_options "SHELL:-isystem ${multiarch_include}" "SHELL:-isystem /usr/include")
    elseif(NOT dir STREQUAL multiarch_include AND NOT dir STREQUAL /usr/include)
      list(APPEND glibc_include_options "SHELL:-isystem ${dir}")
    endif()
  endforeach()
  if(NOT "SHELL:-isystem /usr/include" IN_LIST glibc_include_options)
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} searches no ${kwadrat_target_root}/include for glibc's headers: "
      "${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES}")
  endif()
  add_compile_options(${glibc_include_options})
  add_link_options(-B/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/)
  message(STATUS "glibc from the target's own libc6-dev, in /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}")
endif()
