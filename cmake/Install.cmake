# Install rules: the game and the level tool in bin/, the content in share/smashway/assets,
# where the programs look for it from their own folder. The font comes from Debian's
# fonts-dejavu-core, a dependency of the package rather than a copy in it.
if(EMSCRIPTEN)
  return()
endif()
# Fixed names, not GNUInstallDirs: the programs find the content by this very relative path.
install(TARGETS smashway smashway-levels RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/smashway/assets)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION share/doc/smashway)
