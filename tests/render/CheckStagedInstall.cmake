# Installs the build into a staging folder (DESTDIR), moves the staged tree elsewhere and plays
# it from there: two levels headless, the level tool and one screenshot. The staged programs
# must find their own content, not the source's.
#   BUILD      the build folder to install
#   WORK       a scratch folder (emptied first)
#   ASSETS     the source's content folder, which the installed program must not name
#   XVFB_RUN   xvfb-run; DISPLAY_NUM the display number its search starts at
#   SHOT_CHECK the program that looks at a screenshot's pixels
function(run)
  cmake_parse_arguments(R "" "EXPECT" "COMMAND" ${ARGN})
  execute_process(COMMAND ${R_COMMAND} WORKING_DIRECTORY "${WORK}" OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE rc TIMEOUT 240)
  if(NOT DEFINED R_EXPECT)
    set(R_EXPECT 0)
  endif()
  if(NOT rc STREQUAL "${R_EXPECT}")
    message(FATAL_ERROR "${R_COMMAND}\nexited with ${rc}, expected ${R_EXPECT}\n${err}\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
run(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${WORK}/stage ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr)
foreach(f bin/smashway bin/smashway-levels share/smashway/assets/levels.json share/smashway/assets/heroes.json
          share/doc/smashway/LICENSE)
  if(NOT EXISTS "${WORK}/stage/usr/${f}")
    message(FATAL_ERROR "the install left out usr/${f}")
  endif()
endforeach()

# Somewhere the install never pointed to.
file(RENAME "${WORK}/stage/usr" "${WORK}/moved")
set(bin "${WORK}/moved/bin")

file(READ "${bin}/smashway" program HEX)
string(HEX "${ASSETS}" assets_hex)
string(FIND "${program}" "${assets_hex}" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "the installed program names the source's content folder ${ASSETS}")
endif()

run(COMMAND ${bin}/smashway --headless --autoplay --levels 2 --seed 1 --json --profile ${WORK}/profile)
string(REGEX MATCHALL "\"result\":\"win\"" wins "${out}")
list(LENGTH wins won)
if(NOT won EQUAL 2)
  message(FATAL_ERROR "expected 2 won levels from the moved install:\n${out}\n${err}")
endif()

run(COMMAND ${bin}/smashway-levels list)
if(NOT out MATCHES "world 2: 20 levels")
  message(FATAL_ERROR "the moved level tool listed nothing:\n${out}")
endif()

if(XVFB_RUN)
  run(COMMAND ${XVFB_RUN} -a -n ${DISPLAY_NUM} -s "-screen 0 1280x1024x24 -noreset" ${bin}/smashway --screenshot
              ${WORK}/menu.png --scene menu --levels 1 --frames 30 --profile ${WORK}/shot-profile)
  run(COMMAND ${SHOT_CHECK} ${WORK}/menu.png 0.6)
endif()

# Without its content the installed program stops and names where it looked, not the source.
file(REMOVE_RECURSE "${WORK}/moved/share/smashway/assets")
run(COMMAND ${bin}/smashway --headless --autoplay --levels 1 --seed 1 --profile ${WORK}/profile EXPECT 3)
if(NOT err MATCHES "no content folder found.*moved/share/smashway/assets")
  message(FATAL_ERROR "expected a message naming the installed content folder:\n${err}")
endif()
