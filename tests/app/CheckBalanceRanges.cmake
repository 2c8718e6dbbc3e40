# A balance file with a value outside its range is refused naming the field, the value and
# the range; the bot plays through with every value at the top, and at the bottom, of its
# range (the sanitizer build turns any overflow into a failure) and no count goes negative.
#   EXE    the smashway program
#   ASSETS the content folder
#   WORK   a scratch folder (emptied first)
file(REMOVE_RECURSE "${WORK}")
file(COPY "${ASSETS}/" DESTINATION "${WORK}/assets")

function(play balance expect_rc)
  file(WRITE "${WORK}/assets/balance.json" "${balance}")
  execute_process(COMMAND "${EXE}" --headless --autoplay --levels 7 --seed 3 --json --assets "${WORK}/assets"
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 300)
  if(NOT rc EQUAL expect_rc)
    message(FATAL_ERROR "balance ${balance}: exit ${rc}, expected ${expect_rc}\n${err}\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

foreach(bad "hardMoneyLevel\":-1;-1 is outside 0..1000000"
            "normaBoxReward\":-2147483648;-2147483648 is outside 0..1000000"
            "collectBase\":0;0 is outside 1..1000000"
            "destroyMultiplier\":0;0 is outside 1..100"
            "rounder\":0;0 is outside 1..1000000"
            "maxKeyCount\":2147483647;2147483647 is outside 1..3")
  list(GET bad 0 field)
  list(GET bad 1 why)
  string(REGEX REPLACE "\".*" "" name "${field}")
  string(REGEX REPLACE ".*:" "" value "${field}")
  play("{\"${name}\":${value}}" 3)
  string(FIND "${err}" "balance.json.${name}: ${why}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the refusal of ${name} ${value} does not say why:\n${err}")
  endif()
endforeach()

set(top "{\"timeToInteractUI\":10,\"timeToShowHiddenButton\":60,\"expCountForLevel\":1000000,\
\"expCountToNewReward\":1000000,\"earlyLevel\":1000000,\"earlyLevelMultipplayer\":100,\"newbieLevel\":1000000,\
\"maxKeyCount\":3,\"baseLevelADSbonus\":100,\"bonusLevelADSbonus\":100,\"hardMoneyLevel\":1000000,\
\"coinPickupCost\":1000000,\"reRateUsDelta\":31622400,\"playerLevelToRateUs\":20,\"xMultiplayer\":100,\
\"normaBoxReward\":1000000,\"normalRewardStep\":1000000,\"normalRewardRand\":100,\"keyForADSCount\":3,\
\"rounder\":1000000,\"collectBase\":1000000,\"collectMultiplier\":100,\"collectBaseReward\":1000000,\
\"collectRewardMultiplier\":100,\"destroyBase\":1000000,\"destroyMultiplier\":100,\"destroyBaseReward\":1000000,\
\"destroyRewardMultiplier\":100,\"viewADSBase\":1000000,\"viewADStMultiplier\":100,\"viewADSBaseReward\":1000000,\
\"viewADStRewardMultiplier\":100,\"getHeroBaseReward\":1000000,\"getHeroRewardMultiplier\":100,\
\"getButtonReward\":1000000,\"destroyable\":1000000,\"undestroyable\":1000000,\"moneyForMin\":1000000,\
\"baseCostOfflineUpgrade\":1000000,\"offlineUpgradeUpgradeFactor\":100,\"maxTimeCount\":527040,\
\"maxLevelCountInWorld\":20}")
set(bottom "{\"timeToInteractUI\":0.01,\"timeToShowHiddenButton\":0,\"expCountForLevel\":0,\
\"expCountToNewReward\":1,\"earlyLevel\":0,\"earlyLevelMultipplayer\":1,\"newbieLevel\":0,\"maxKeyCount\":1,\
\"baseLevelADSbonus\":1,\"bonusLevelADSbonus\":1,\"hardMoneyLevel\":0,\"coinPickupCost\":0,\"reRateUsDelta\":0,\
\"playerLevelToRateUs\":1,\"xMultiplayer\":1,\"normaBoxReward\":0,\"normalRewardStep\":0,\"normalRewardRand\":1,\
\"keyForADSCount\":1,\"rounder\":1,\"collectBase\":1,\"collectMultiplier\":1,\"collectBaseReward\":0,\
\"collectRewardMultiplier\":1,\"destroyBase\":1,\"destroyMultiplier\":1,\"destroyBaseReward\":0,\
\"destroyRewardMultiplier\":1,\"viewADSBase\":1,\"viewADStMultiplier\":1,\"viewADSBaseReward\":0,\
\"viewADStRewardMultiplier\":1,\"getHeroBaseReward\":0,\"getHeroRewardMultiplier\":1,\"getButtonReward\":0,\
\"destroyable\":0,\"undestroyable\":0,\"moneyForMin\":0,\"baseCostOfflineUpgrade\":1,\
\"offlineUpgradeUpgradeFactor\":1,\"maxTimeCount\":0,\"maxLevelCountInWorld\":1}")
foreach(kind top bottom)
  play("${${kind}}" 0)
  string(REGEX MATCHALL "\"level\":[0-9]+" levels "${out}")
  list(LENGTH levels n)
  if(NOT n EQUAL 7)
    message(FATAL_ERROR "the ${kind} balance did not play 7 levels:\n${out}")
  endif()
  if(out MATCHES "\"(soft|hard|keys|coins|tasksClaimed)\":-")
    message(FATAL_ERROR "a count went negative with the ${kind} balance:\n${out}")
  endif()
endforeach()
