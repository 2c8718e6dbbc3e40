# The help into a stdout that cannot take it, and where the data folder is (or is not) found.
#   EXE   the smashway program
#   WORK  a scratch folder (emptied first)
include(${CMAKE_CURRENT_LIST_DIR}/RunSmashway.cmake)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/home" "${WORK}/cwd")

# A help that cannot be written is an error: closed stdout, full stdout.
foreach(redirect ">&-" ">/dev/full")
  execute_process(COMMAND sh -c "\"$0\" --help ${redirect}" "${EXE}" ERROR_VARIABLE err RESULT_VARIABLE rc
                  TIMEOUT 30)
  if(rc EQUAL 0)
    message(FATAL_ERROR "smashway --help ${redirect}: exit 0")
  endif()
  expect("${err}" "smashway: could not write the help to standard output" "--help ${redirect}")
endforeach()

# Where the data folder is, by environment: "env settings (comma between)|folder in --help".
set(cases
    "HOME=${WORK}/home,XDG_DATA_HOME=${WORK}/xdg|${WORK}/xdg/smashway"
    "HOME=${WORK}/home,XDG_DATA_HOME=rel/data|${WORK}/home/.local/share/smashway"
    "HOME=${WORK}/home,XDG_DATA_HOME=|${WORK}/home/.local/share/smashway"
    "HOME=${WORK}/home,--unset=XDG_DATA_HOME|${WORK}/home/.local/share/smashway"
    "--unset=HOME,XDG_DATA_HOME=${WORK}/xdg|${WORK}/xdg/smashway"
    "--unset=HOME,--unset=XDG_DATA_HOME|none"
    "HOME=rel/home,XDG_DATA_HOME=rel/data|none")
foreach(case IN LISTS cases)
  string(REPLACE "," ";" parts "${case}")
  string(REPLACE "|" ";" parts "${parts}")
  list(GET parts -1 folder)
  list(REMOVE_AT parts -1)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${parts} "${EXE}" --help OUTPUT_VARIABLE out RESULT_VARIABLE rc
                  WORKING_DIRECTORY "${WORK}/cwd" TIMEOUT 30)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${parts}: --help exit ${rc}")
  endif()
  string(FIND "${out}" "data folder: ${folder}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${parts}: --help does not name ${folder}:\n${out}")
  endif()
endforeach()

# A relative XDG_DATA_HOME is ignored: the reset locks the folder under HOME (making it), and
# nothing goes into the current folder.
execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${WORK}/home XDG_DATA_HOME=rel "${EXE}" profile reset
                WORKING_DIRECTORY "${WORK}/cwd" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 30)
if(NOT rc EQUAL 0 OR NOT IS_DIRECTORY "${WORK}/home/.local/share/smashway")
  message(FATAL_ERROR "profile reset with a relative XDG_DATA_HOME: exit ${rc}, no data folder under HOME\n${err}")
endif()

# No folder to be had is a clear error for everything that uses it, and nothing is made in the
# current folder instead.
foreach(command "profile;show" "profile;reset" "profile;restore")
  foreach(envs "--unset=HOME;--unset=XDG_DATA_HOME" "HOME=rel/home;XDG_DATA_HOME=rel/data")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${envs} "${EXE}" ${command} WORKING_DIRECTORY "${WORK}/cwd"
                    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 30)
    if(rc EQUAL 0)
      message(FATAL_ERROR "${envs} smashway ${command}: exit 0\n${out}")
    endif()
    expect("${err}" "no data folder: neither XDG_DATA_HOME nor HOME is set to an absolute folder"
           "${envs} smashway ${command}")
  endforeach()
endforeach()
file(GLOB_RECURSE made LIST_DIRECTORIES true "${WORK}/cwd/*")
if(made)
  message(FATAL_ERROR "the current folder got: ${made}")
endif()
