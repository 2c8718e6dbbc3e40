# The Game speed assist played headless by the bot: at every speed each level is won, and a
# level takes about 1/speed as long (fury runs on the clock, so not exactly).
#   EXE   the smashway program
#   WORK  a scratch folder for the profiles (emptied first)
set(levels 3)
foreach(speed 100 85 70)
  set(dir "${WORK}/${speed}")
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}")
  execute_process(
    COMMAND "${EXE}" --headless --autoplay --levels ${levels} --seed 1 --json --profile "${dir}" --game-speed ${speed}
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    RESULT_VARIABLE rc
    TIMEOUT 100)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "smashway at ${speed} % exited with ${rc}\n${err}\n${out}")
  endif()
  string(REGEX MATCHALL "\"result\":\"win\"" wins "${out}")
  list(LENGTH wins won)
  if(NOT won EQUAL levels)
    message(FATAL_ERROR "at ${speed} % expected ${levels} wins:\n${out}")
  endif()
  file(READ "${dir}/prefs.json" prefs)
  if(NOT prefs MATCHES "\"_gameSpeed\": *\"${speed}\"")
    message(FATAL_ERROR "at ${speed} % the setting was not stored:\n${prefs}")
  endif()
  string(REGEX MATCHALL "\"seconds\":[0-9.]+" secs "${out}")
  set(total 0)
  foreach(s IN LISTS secs)
    # One decimal always: the digits are tenths.
    string(REGEX REPLACE "[^0-9]" "" s "${s}")
    math(EXPR total "${total} + ${s}")
  endforeach()
  set(tenths_${speed} ${total})
endforeach()
foreach(speed 85 70)
  # Per mille of the expected 1/speed stretch.
  math(EXPR got "${tenths_${speed}} * ${speed} * 10 / ${tenths_100}")
  message(STATUS "${speed} %: ${tenths_${speed}} tenths of a second against ${tenths_100}, ${got} per mille of 100/${speed}")
  if(got LESS 930 OR got GREATER 1070)
    message(FATAL_ERROR "at ${speed} % the levels took ${tenths_${speed}} tenths of a second against ${tenths_100} at 100 %")
  endif()
endforeach()
