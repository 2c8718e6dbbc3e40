# Plays the headless game through its screens and checks the saved profile.
#   EXE   the smashway program
#   WORK  a scratch folder for the profile (emptied first)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND "${EXE}" --headless --autoplay --levels 25 --seed 2 --json --profile "${WORK}"
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE rc
  TIMEOUT 280)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "smashway exited with ${rc}\n${err}\n${out}")
endif()

string(REGEX MATCHALL "\\{\"world\":[^\n]*\\}" lines "${out}")
list(LENGTH lines played)
if(NOT played EQUAL 25)
  message(FATAL_ERROR "expected 25 finished levels, got ${played}:\n${out}")
endif()
set(coins 0)
foreach(line IN LISTS lines)
  string(JSON result GET "${line}" result)
  if(NOT result STREQUAL "win")
    message(FATAL_ERROR "every level must be won: ${line}")
  endif()
  string(JSON c GET "${line}" coins)
  math(EXPR coins "${coins} + ${c}")
endforeach()
foreach(bonus 6 12 18)
  if(NOT out MATCHES "\"world\":0,\"level\":${bonus},\"result\":\"win\"")
    message(FATAL_ERROR "bonus level ${bonus} was not won:\n${out}")
  endif()
endforeach()

file(READ "${WORK}/prefs.json" prefs)
string(JSON save GET "${prefs}" "_playerSave")
string(JSON world GET "${save}" worldType)
string(JSON level GET "${save}" playerCurrentLevel)
string(JSON hard GET "${save}" currency _hard)
string(JSON soft GET "${save}" currency _soft)
string(JSON unbanked GET "${save}" currency _softTmp)
if(NOT world EQUAL 1 OR NOT level EQUAL 6)
  message(FATAL_ERROR "expected world 2 level 6 after 25 wins, got world index ${world} level ${level}")
endif()
# Wins pay hard coins and the result panel banks each run's coins before the next one; the
# bot's shop visits may spend some of both, so only what is left is checked.
if(NOT hard GREATER 0 OR NOT soft GREATER 0 OR NOT unbanked EQUAL 0)
  message(FATAL_ERROR "expected banked coins (the runs made ${coins}), got soft ${soft} hard ${hard} unbanked ${unbanked}")
endif()
string(JSON wins GET "${save}" playerWinsAmount)
if(NOT wins EQUAL 25)
  message(FATAL_ERROR "expected 25 wins in the profile, got ${wins}")
endif()
