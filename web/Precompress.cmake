# Writes X.br and X.gz beside every file of a built page, for servers that send them to
# browsers which accept the encoding (scripts/serve-web does). The PNGs too: stb's deflate
# leaves about a quarter of the large icons to brotli.
#   DIR  the page folder
find_program(BROTLI brotli REQUIRED)
find_program(GZIP gzip REQUIRED)
file(GLOB names "${DIR}/*")
list(FILTER names EXCLUDE REGEX "\\.(br|gz)$")
foreach(f IN LISTS names)
  execute_process(COMMAND ${BROTLI} -f -q 11 -o "${f}.br" "${f}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "brotli failed on ${f}")
  endif()
  execute_process(COMMAND ${GZIP} -9 -n -k -f "${f}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${f}")
  endif()
endforeach()
