# Writes the service worker of a built page: its version is a hash of every file it keeps,
# so any change to the build makes a new worker.
#   DIR  the page folder; IN  the worker's template; OUT  the worker to write
file(GLOB names RELATIVE "${DIR}" "${DIR}/*")
list(REMOVE_ITEM names sw.js sw.full.js)
list(FILTER names EXCLUDE REGEX "\\.(br|gz)$")
list(SORT names)
set(digest "")
set(files "'./'")
foreach(n IN LISTS names)
  file(SHA256 "${DIR}/${n}" h)
  string(APPEND digest "${n}:${h};")
  # index.html is the same file as './', which the worker keeps under both names.
  if(NOT n STREQUAL "index.html")
    string(APPEND files ", '${n}'")
  endif()
endforeach()
string(SHA256 version "${digest}")
string(SUBSTRING "${version}" 0 16 SMASHWAY_PAGE_VERSION)
set(SMASHWAY_PAGE_FILES "${files}")
configure_file("${IN}" "${OUT}" @ONLY)
