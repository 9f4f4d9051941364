# The documents the build makes take what they quote from where it is
# written once: kwadrat's lines from src/messages.h, and the example session
# from the README.
#
#   kwadrat_manual(OUTPUT)
#
# configures man/kwadrat.1.in into OUTPUT, with, besides the caller's
# variables:
#   @KWADRAT_NAME@     the line of src/messages.h's KWADRAT_NAME, for roff
#   @KWADRAT_NAME_I@   its text before its number I + 1 (0, 1, ...), and
#                      after the last
#   @KWADRAT_EXAMPLE@  the README's session, as `$ echo TYPED | kwadrat`
# and sets KWADRAT_SESSION in the caller's scope: the README's session as
# a Markdown block indented by four spaces.
set(kwadrat_top ${CMAKE_CURRENT_LIST_DIR}/..)

# TEXT as roff prints it, in a macro's quoted argument.
function(kwadrat_roff text out)
  if(text MATCHES "[\\\"]")
    message(FATAL_ERROR "no roff here for a backslash or a double quote: ${text}")
  endif()
  string(REPLACE "-" "\\-" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(kwadrat_manual output)
  file(STRINGS ${kwadrat_top}/src/messages.h defines REGEX "^#define[ \t]+KWADRAT_[A-Z0-9_]+[ \t]+[^ \t]")
  foreach(define IN LISTS defines)
    if(NOT define MATCHES "^#define[ \t]+(KWADRAT_[A-Z0-9_]+)[ \t]+\"([^\"\\]*)\\\\n\"$")
      message(FATAL_ERROR "src/messages.h: not one line without escapes but its \\n: ${define}")
    endif()
    set(name ${CMAKE_MATCH_1})
    set(rest "${CMAKE_MATCH_2}")
    kwadrat_roff("${rest}" ${name})
    set(i 0)
    while(rest MATCHES "^([^%]*)%[0-9]*(\\.[0-9]+)?f(.*)$")
      kwadrat_roff("${CMAKE_MATCH_1}" ${name}_${i})
      set(rest "${CMAKE_MATCH_3}")
      math(EXPR i "${i} + 1")
    endwhile()
    if(rest MATCHES "%")
      message(FATAL_ERROR "src/messages.h: ${name} has a conversion other than %f")
    endif()
    kwadrat_roff("${rest}" ${name}_${i})
  endforeach()

  # The README's first code block that starts with "$ kwadrat": the
  # command, the prompt, what is typed, and what kwadrat prints to it.
  file(READ ${kwadrat_top}/README.md readme)
  if(NOT readme MATCHES "\n```\n\\$ kwadrat\n([^`\n][^\n]*)\n([^`\n][^\n]*)\n(([^`\n][^\n]*\n)+)```\n")
    message(FATAL_ERROR "README.md has no example session, a code block that starts with \"$ kwadrat\"")
  endif()
  set(prompt "${CMAKE_MATCH_1}")
  set(typed "${CMAKE_MATCH_2}")
  set(printed "${CMAKE_MATCH_3}")
  set(session "$ kwadrat\n${prompt}\n${typed}\n${printed}")
  if(session MATCHES "[;\\]|\n[.']")
    message(FATAL_ERROR "README.md's example session has what the manual would not show as it is")
  endif()
  string(REGEX REPLACE "\n$" "" KWADRAT_EXAMPLE "$ echo ${typed} | kwadrat\n${prompt}\n${printed}")
  string(REGEX REPLACE "\n$" "" session "${session}")
  string(REPLACE "\n" "\n    " session "    ${session}")
  set(KWADRAT_SESSION "${session}" PARENT_SCOPE)
  configure_file(${kwadrat_top}/man/kwadrat.1.in ${output} @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${kwadrat_top}/src/messages.h ${kwadrat_top}/README.md)
endfunction()
