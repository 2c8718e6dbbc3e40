# The web form (emscripten): the header-only host libraries, exceptions and the browser ports.
# Only the three header folders the game uses are made visible, never the host's whole
# /usr/include (its C library headers would shadow emscripten's).
set(SMASHWAY_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${SMASHWAY_HOST_HEADERS}")
foreach(dir nlohmann glm stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "web build: /usr/include/${dir} is missing; run scripts/setup")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${SMASHWAY_HOST_HEADERS}/${dir}" SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${SMASHWAY_HOST_HEADERS}")
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${SMASHWAY_HOST_HEADERS}")
add_library(smashway_stb INTERFACE)
target_include_directories(smashway_stb SYSTEM INTERFACE "${SMASHWAY_HOST_HEADERS}")

# Wasm exceptions: a throw is a real throw (emscripten's default aborts), smaller and faster
# than the JavaScript-based -fexceptions.
add_compile_options(-fwasm-exceptions)
# clang 14 warns that the std::experimental coroutine names it needs here will go away.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=1MB)

# node runs the headless game and the test binaries; this node needs its fetch off for the
# loader to read the .wasm from disk.
find_program(SMASHWAY_NODE NAMES node nodejs REQUIRED)
set(SMASHWAY_NODE_RUN "${SMASHWAY_NODE}" --no-experimental-fetch)
