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
# emmalloc: 2.4 KB less of the page's download than dlmalloc, and no slower here (a steady
# frame allocates nothing; 60 levels under node took 0.56-0.58 s of CPU against 0.59-0.65).
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=1MB -sMALLOC=emmalloc)

# node runs the headless game and the test binaries; this node needs its fetch off for the
# loader to read the .wasm from disk.
find_program(SMASHWAY_NODE NAMES node nodejs REQUIRED)
set(SMASHWAY_NODE_RUN "${SMASHWAY_NODE}" --no-experimental-fetch)

# Code that never runs in a frame is built for size: reading and writing JSON and files, the
# profile, services and analytics, the menu's panels and the panel framework, the scene's
# composition at start, the level build, the art painted once at start, the key and gamepad
# mapping, the command line and profile tools, screenshots, the page's test hooks. The
# frame's code (engine, tweens, paths, the hero, the run's panels, the renderer, the bot)
# and the content, whose heroes, meshes and sounds are made when first wanted, stay at the
# preset's level: -Oz on the run's panels cost 10 % more instructions of play. The
# sources are named here, not in their targets, so the native forms keep their flags; the
# lists are applied once every target exists. A folder ending in / stands for every source
# under it, less those of SMASHWAY_WEB_FRAME_SOURCES.
set(SMASHWAY_WEB_SIZE_LEVEL -Oz)
set(SMASHWAY_WEB_SIZE_SOURCES
  src/engine/AtomicFile.cpp
  src/engine/FilePrefsStore.cpp
  src/engine/Json.cpp
  src/engine/PrefabRegistry.cpp
  src/engine/PrefsStore.cpp
  src/engine/StoreText.cpp
  src/engine/WebStorage.cpp
  src/game/core/GameBaseParameters.cpp
  src/game/levels/LevelGenerator.cpp
  src/game/levels/LevelsAsset.cpp
  src/game/levels/ObjectPlacer.cpp
  src/game/levels/ObjectPlacerWalls.cpp
  src/game/levels/ObstaclePrefabData.cpp
  src/game/profile/
  src/game/services/
  src/game/ui/framework/
  src/game/ui/meta/
  src/path/RoadMeshCreator.cpp
  src/render/Gamepads.cpp
  src/render/InputBridge.cpp
  src/render/ProceduralTextures.cpp
  src/render/Sprites.cpp
  src/render/StbImageWrite.cpp
  src/sdk/
  src/app/
)
set(SMASHWAY_WEB_FRAME_SOURCES
  src/app/bot/Autoplay.cpp
  src/app/bot/JumpBot.cpp
  src/app/bot/RunDriver.cpp
  src/app/content/
  src/app/FramePacer.cpp
  src/app/HeadlessMain.cpp
  src/app/SceneHash.cpp
  src/app/WindowClient.cpp
)
function(smashway_web_listed relative list out)
  set(found FALSE)
  foreach(entry IN LISTS ${list})
    string(LENGTH "${entry}" length)
    string(SUBSTRING "${relative}" 0 ${length} head)
    if(relative STREQUAL entry OR (entry MATCHES "/$" AND head STREQUAL entry))
      set(found TRUE)
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
function(smashway_web_size_sources dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    if(NOT sources)
      continue()
    endif()
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}" NORMALIZE OUTPUT_VARIABLE path)
      cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE relative)
      smashway_web_listed("${relative}" SMASHWAY_WEB_SIZE_SOURCES size)
      smashway_web_listed("${relative}" SMASHWAY_WEB_FRAME_SOURCES frame)
      if(size AND NOT frame)
        set_source_files_properties("${path}" TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS ${SMASHWAY_WEB_SIZE_LEVEL})
      endif()
    endforeach()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    smashway_web_size_sources("${subdir}")
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL smashway_web_size_sources "${CMAKE_SOURCE_DIR}")
