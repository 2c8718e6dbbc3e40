# A headless run without --profile plays on a fresh temporary profile and removes it; the
# player's own data folder (with a profile in it) is left byte for byte as it was.
#   EXE   the smashway program
#   WORK  a scratch folder (emptied first): HOME, XDG_DATA_HOME and TMPDIR point into it
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/home" "${WORK}/data/smashway" "${WORK}/tmp")
set(env ${CMAKE_COMMAND} -E env HOME=${WORK}/home XDG_DATA_HOME=${WORK}/data TMPDIR=${WORK}/tmp)

# The player's profile: level 3, 500 coins.
set(own "{\"_playerSave\":\"{\\\"playerCurrentLevel\\\":3,\\\"currency\\\":{\\\"_soft\\\":500}}\"}")
file(WRITE "${WORK}/data/smashway/prefs.json" "${own}")

execute_process(
  COMMAND ${env} "${EXE}" --headless --autoplay --levels 3 --seed 1 --json
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE rc
  TIMEOUT 100)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "smashway exited with ${rc}\n${err}\n${out}")
endif()
string(REGEX MATCHALL "\"result\":\"win\"" wins "${out}")
list(LENGTH wins won)
if(NOT won EQUAL 3)
  message(FATAL_ERROR "expected 3 won levels from a first-run profile, got ${won}:\n${out}")
endif()
# The first level played is level 1: the run did not start from the player's level 3.
if(NOT out MATCHES "^\\{\"world\":0,\"level\":1,")
  message(FATAL_ERROR "the run did not start from a fresh profile:\n${out}")
endif()

file(READ "${WORK}/data/smashway/prefs.json" after)
if(NOT after STREQUAL own)
  message(FATAL_ERROR "the player's profile changed:\n${own}\n---\n${after}")
endif()
file(GLOB data_left RELATIVE "${WORK}/data/smashway" "${WORK}/data/smashway/*")
if(NOT data_left STREQUAL "prefs.json")
  message(FATAL_ERROR "the run wrote into the data folder: ${data_left}")
endif()
file(GLOB home_left "${WORK}/home/*")
file(GLOB tmp_left "${WORK}/tmp/*")
if(home_left OR tmp_left)
  message(FATAL_ERROR "the run left files behind: ${home_left} ${tmp_left}")
endif()

# --help names the data folder.
execute_process(COMMAND ${env} "${EXE}" --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
string(FIND "${help}" "data folder: ${WORK}/data/smashway\n" at)
if(NOT rc EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "--help (exit ${rc}) does not name ${WORK}/data/smashway:\n${help}")
endif()

# An option that would do nothing is refused with exit 2.
execute_process(COMMAND ${env} "${EXE}" --levels 5 OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 2 OR NOT err MATCHES "--levels is for the bot: add --autoplay")
  message(FATAL_ERROR "--levels without --autoplay: exit ${rc}\n${err}")
endif()
