# Runs the headless game with the bot and checks its JSON lines.
#   EXE     the smashway program
#   FPS     simulated frame rate
#   LEVELS  levels to play; every one must be won
#   WORK    a scratch folder for the profiles (emptied first)
#   REPEAT  when set, a second run with the same seed must print the same lines
#   MISS    when set, the bot leaves out that share of its jumps: some levels are lost,
#           and the run goes on to LEVELS finished levels with wins among them
function(run_once dir out_var)
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}")
  execute_process(
    COMMAND "${EXE}" --headless --autoplay --levels ${LEVELS} --seed 1 --json --fps ${FPS} --profile "${dir}"
            --miss-rate ${MISS}
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    RESULT_VARIABLE rc
    TIMEOUT 280)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "smashway exited with ${rc}\n${err}\n${out}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

if(NOT MISS)
  set(MISS 0)
endif()
run_once("${WORK}/first" first)
string(REGEX MATCHALL "\"result\":\"[a-z]+\"" results "${first}")
list(LENGTH results played)
if(NOT played EQUAL LEVELS)
  message(FATAL_ERROR "expected ${LEVELS} finished levels, got ${played}:\n${first}")
endif()
if(MISS GREATER 0)
  list(FIND results "\"result\":\"lose\"" lost)
  list(FIND results "\"result\":\"win\"" won)
  if(lost EQUAL -1 OR won EQUAL -1)
    message(FATAL_ERROR "with miss rate ${MISS} expected both losses and wins:\n${first}")
  endif()
else()
  foreach(r IN LISTS results)
    if(NOT r STREQUAL "\"result\":\"win\"")
      message(FATAL_ERROR "a level was not won at ${FPS} fps:\n${first}")
    endif()
  endforeach()
endif()
string(REGEX MATCHALL "\"world\":[0-9]+,\"level\":[0-9]+" places "${first}")
list(GET places -1 last)
message(STATUS "${played} levels won at ${FPS} fps, last ${last}")

if(REPEAT)
  run_once("${WORK}/second" second)
  if(NOT first STREQUAL second)
    message(FATAL_ERROR "two runs with seed 1 differ:\n${first}\n---\n${second}")
  endif()
endif()
