# Stored numbers outside what the game can play are mended at load and named by `profile show`;
# the bot then plays on the mended profile (the sanitizer build turns any overflow into a
# failure), at both ends of every range too. A cut save plays what it holds before the cut, and
# keys of a newer version are written back by the next save.
#   EXE   the smashway program
#   WORK  a scratch folder (emptied first)
file(REMOVE_RECURSE "${WORK}")

include(${CMAKE_CURRENT_LIST_DIR}/RunSmashway.cmake)

# A folder whose store holds save under _playerSave.
function(stored name save)
  set(dir "${WORK}/${name}")
  file(MAKE_DIRECTORY "${dir}")
  string(REPLACE "\"" "\\\"" quoted "${save}")
  file(WRITE "${dir}/prefs.json" "{\"_playerSave\":\"${quoted}\"}")
  set(dir "${dir}" PARENT_SCOPE)
endfunction()

# Shows the stored save, expects each "field: stored" to be reported mended, then lets the bot
# play `levels` levels on it.
function(play name save levels)
  stored(${name} "${save}")
  run(0 profile show --profile "${dir}")
  foreach(m ${ARGN})
    string(REPLACE "." "\\." pattern "${m}")
    expect("${out}" "mended[^\n]*\n(  [^\n]*\n)*  ${pattern} is outside" "show of ${name} names ${m}")
  endforeach()
  if(NOT ARGN AND out MATCHES "mended")
    message(FATAL_ERROR "show of ${name} mended a value in range:\n${out}")
  endif()
  set(show "${out}" PARENT_SCOPE)
  run(0 --headless --autoplay --levels ${levels} --seed 1 --json --profile "${dir}")
  string(REGEX MATCHALL "\"result\":\"[a-z]+\"" results "${out}")
  list(LENGTH results n)
  if(NOT n EQUAL levels)
    message(FATAL_ERROR "${name}: the bot finished ${n} of ${levels} levels:\n${out}\n${err}")
  endif()
  # The level lines are on stdout, the bot's visits of the meta screens on stderr.
  if("${out}${err}" MATCHES "\"(soft|hard|keys|coins|tasksClaimed)\":-")
    message(FATAL_ERROR "${name}: a count went negative:\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# A speed of 0 never reached the finish (the watchdog stopped the bot); 1e30 won in 0 s.
play(speed-zero "{\"basicSpeed\":0}" 1 "basicSpeed: 0")
expect("${show}" "\"basicSpeed\": 1\\.0" "a speed of 0 is mended to the slowest")
play(speed-huge "{\"basicSpeed\":1e30}" 1 "basicSpeed: 1e\\+30")
expect("${show}" "\"basicSpeed\": 10\\.0" "a huge speed is mended to the fastest")
expect("${out}" "\"seconds\":[1-9][0-9]*\\." "the level takes its time at the fastest speed")

# Level INT_MAX: the result's economy played level -2147483648 next.
play(level-max "{\"playerCurrentLevel\":2147483647}" 2 "playerCurrentLevel: 2147483647")
expect("${out}" "^\\{\"world\":0,\"level\":20,[^\n]*\n\\{\"world\":1,\"level\":1," "level 20, then the next world")

# Keys INT_MAX: the boxes panel never let the bot go.
play(keys-max "{\"currency\":{\"collectedKey\":2147483647}}" 2 "currency.collectedKey: 2147483647")
expect("${show}" "\"collectedKey\": 3" "keys are mended to the slots shown")

# Every number at the top of its range, then at the bottom: nothing to mend, and the run, its
# analytics, the result's economy and the task cards work at the limits.
set(int_max 2147483647)
set(top "{\"keyLevels\":[19],\"playerCurrentLevel\":19,\"bonusLVLFrequency\":${int_max},\
\"numberOfCompletePasses\":${int_max},\"numberOfAllAttempt\":${int_max},\"basicSpeed\":10,\"furySpeed\":100,\
\"basicScale\":{\"x\":10,\"y\":10,\"z\":10},\"furyScale\":10,\"furyTriggerValue\":${int_max},\
\"furyCurrentValue\":${int_max},\"furyBasicTime\":100,\"furycurrentTime\":100,\"playerLevel\":${int_max},\
\"playerExp\":${int_max},\"playerWinsAmount\":${int_max},\"currency\":{\"_hard\":${int_max},\"_soft\":${int_max},\
\"_softTmp\":${int_max},\"_hardTmp\":${int_max},\"collectedKey\":3,\"moneyForAllTime\":${int_max}},\
\"playerTasks\":[{\"taskType\":1,\"taskLevel\":${int_max},\"taskProgress\":${int_max},\"heroType\":0},\
{\"taskType\":2,\"taskLevel\":${int_max},\"taskProgress\":0,\"heroType\":0},\
{\"taskType\":4,\"taskLevel\":${int_max},\"taskProgress\":${int_max},\"heroType\":0}],\
\"speedFuryLv\":${int_max},\"timeFuryLv\":${int_max},\"offlineMoneyLv\":${int_max}}")
play(top "${top}" 2)
expect("${err}" "\"tasks\":true" "the bot saw the task cards at the top")
set(bottom "{\"keyLevels\":[0],\"playerCurrentLevel\":1,\"bonusLVLFrequency\":0,\"numberOfCompletePasses\":0,\
\"numberOfAllAttempt\":0,\"basicSpeed\":1,\"furySpeed\":1,\"basicScale\":{\"x\":0.1,\"y\":0.1,\"z\":0.1},\
\"furyScale\":0.1,\"furyTriggerValue\":1,\"furyCurrentValue\":0,\"furyBasicTime\":1,\"furycurrentTime\":1,\
\"playerLevel\":0,\"playerExp\":0,\"playerWinsAmount\":0,\"currency\":{\"_hard\":0,\"_soft\":0,\"_softTmp\":0,\
\"_hardTmp\":0,\"collectedKey\":0,\"moneyForAllTime\":0},\"playerTasks\":[{\"taskType\":1,\"taskLevel\":0,\
\"taskProgress\":0,\"heroType\":0}],\"speedFuryLv\":0,\"timeFuryLv\":0,\"offlineMoneyLv\":0}")
play(bottom "${bottom}" 1)

# A save cut short (here its last 24 characters) gave a fresh profile: level 9 is kept.
set(real "{\"worldType\":1,\"keyLevels\":[2],\"playerCurrentLevel\":9,\"bonusLVLFrequency\":6,\
\"numberOfCompletePasses\":0,\"numberOfAllAttempt\":30,\"basicSpeed\":5.0,\"furySpeed\":5.0,\
\"basicScale\":{\"x\":0.8,\"y\":0.8,\"z\":0.8},\"furyScale\":1.4,\"furyTriggerValue\":25,\"furyCurrentValue\":0,\
\"furyBasicTime\":5.0,\"furycurrentTime\":5.0,\"playerAvailableHeroes\":[{\"heroType\":1,\"heroSkins\":\
[{\"skinType\":1}]}],\"playerRefusedHeroes\":[],\"currentHero\":1,\"currentSkin\":1,\"fittedHero\":1,\
\"fittedSkin\":1,\"currentHeroInProgress\":0,\"playerLevel\":1,\"playerExp\":0,\"playerWinsAmount\":28,\
\"currency\":{\"_hard\":40,\"_soft\":1234,\"_softTmp\":0,\"_hardTmp\":20,\"collectedKey\":1,\
\"moneyForAllTime\":0},\"playerTasks\":[],\"speedFuryLv\":0,\"timeFuryLv\":0,\"offlineMoneyLv\":0,\
\"timeLastSession\":{\"value\":0},\"isRateUs\":false,\"dateLastRateTry\":{\"value\":0},\"isGDRPUsed\":true,\
\"isMusicOn\":true,\"isSoundOn\":true,\"isVibrationcOn\":true}")
string(LENGTH "${real}" length)
math(EXPR length "${length} - 24")
string(SUBSTRING "${real}" 0 ${length} cut)
play(cut "${cut}" 1)
expect("${show}" "\"playerCurrentLevel\": 9" "show reads the cut save up to the cut")
expect("${show}" "\"_soft\": 1234" "show keeps the wallet of the cut save")
expect("${show}" "the stored text is cut off or damaged from character ${length} on" "show names the cut")
expect("${out}" "^\\{\"world\":1,\"level\":9," "the cut save plays its level")

# Keys of a newer version survive the next save, after the keys this version writes.
play(newer "{\"playerCurrentLevel\":4,\"petName\":\"Rex\",\"gems\":{\"blue\":[1,2]}}" 1)
file(READ "${WORK}/newer/prefs.json" store)
string(JSON saved GET "${store}" "_playerSave")
expect("${saved}" "\"isVibrationcOn\":true,\"gems\":\\{\"blue\":\\[1,2\\]\\},\"petName\":\"Rex\"\\}$"
       "the newer keys are written back after the known ones")
