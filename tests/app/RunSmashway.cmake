# Shared by the script tests that run the program and read what it says: run() with the exit
# status expected (out and err set in the caller; run_timeout seconds, 300 unless set) and
# expect() for a pattern in a text.
function(run expect_rc)
  if(NOT DEFINED run_timeout)
    set(run_timeout 300)
  endif()
  execute_process(COMMAND "${EXE}" ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc
                  TIMEOUT ${run_timeout})
  if(NOT rc EQUAL expect_rc)
    message(FATAL_ERROR "smashway ${ARGN}: exit ${rc}, expected ${expect_rc}\n${err}\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect text pattern what)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: no match for ${pattern} in\n${text}")
  endif()
endfunction()
