# The page's script as sent: comments and spaces taken out by emscripten's own minifier (the
# source keeps them; terser's reader there takes no optional chaining or catch without a name).
#   cmake -DNODE=node -DOPTIMIZER=.../tools/acorn-optimizer.js -DIN=page.js -DOUT=... -P MinifyScript.cmake
execute_process(COMMAND ${NODE} ${OPTIMIZER} ${IN} minifyWhitespace
  OUTPUT_FILE ${OUT} ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE ${OUT})
  message(FATAL_ERROR "minifying ${IN} failed (${rc}): ${err}")
endif()
