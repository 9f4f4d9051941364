# kwadrat_npm_ci(TARGET [NPM_CI_OPTION...]): the target TARGET runs `npm ci`
# on the package.json and package-lock.json of the folder that calls it, in
# its build folder, never in the source tree.  KWADRAT_NPM_INSTALLED is left
# set to the file npm writes last, node_modules/.package-lock.json, for the
# commands that use the packages to depend on.
function(kwadrat_npm_ci target)
  set(installed ${CMAKE_CURRENT_BINARY_DIR}/node_modules/.package-lock.json)
  cmake_path(RELATIVE_PATH CMAKE_CURRENT_SOURCE_DIR BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE room)
  string(JOIN " " shown "npm ci" ${ARGN})
  add_custom_command(OUTPUT ${installed}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/package.json
      ${CMAKE_CURRENT_SOURCE_DIR}/package-lock.json ${CMAKE_CURRENT_BINARY_DIR}
    COMMAND ${KWADRAT_NPM} ci ${ARGN} --ignore-scripts --no-audit --no-fund --loglevel=error
      --update-notifier=false
    COMMAND ${CMAKE_COMMAND} -E touch ${installed}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DEPENDS package.json package-lock.json
    COMMENT "${shown}: the packages ${room}/package-lock.json pins"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${installed})
  set(KWADRAT_NPM_INSTALLED ${installed} PARENT_SCOPE)
endfunction()
