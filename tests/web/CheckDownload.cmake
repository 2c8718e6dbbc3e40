# Fails when the page's first download is over its budget: every file of the page as a browser
# that accepts brotli gets it from scripts/serve-web (the .br form where the build wrote one,
# else the file itself), summed.
#   DIR    the page folder
#   LIMIT  the budget in bytes
cmake_minimum_required(VERSION 3.20)
get_filename_component(DIR "${DIR}" ABSOLUTE)
file(GLOB names RELATIVE "${DIR}" "${DIR}/*")
list(FILTER names EXCLUDE REGEX "\\.(br|gz)$")
foreach(required index.html smashway.js smashway.wasm smashway.data sw.js)
  if(NOT required IN_LIST names)
    message(FATAL_ERROR "${DIR} has no ${required}: build the page first")
  endif()
endforeach()
set(total 0)
foreach(name IN LISTS names)
  set(sent "${DIR}/${name}")
  if(EXISTS "${sent}.br")
    set(sent "${sent}.br")
  endif()
  file(SIZE "${sent}" size)
  math(EXPR total "${total} + ${size}")
  message(STATUS "${name}: ${size} bytes sent")
endforeach()
message(STATUS "all: ${total} bytes of at most ${LIMIT}")
if(total GREATER LIMIT)
  message(FATAL_ERROR "the page's download is ${total} bytes with brotli, over the budget of ${LIMIT}")
endif()
