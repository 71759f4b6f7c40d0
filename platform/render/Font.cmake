# The game's rounded font goes into the baked content folder, so that the game never reads a
# system path at run time. Included from the top-level CMakeLists.txt.
set(TOYCLAW_FONT_SOURCE /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf)
set(TOYCLAW_FONT_OUT ${CMAKE_BINARY_DIR}/content/Fonts/Comfortaa-Bold.ttf)
add_custom_command(OUTPUT ${TOYCLAW_FONT_OUT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/content/Fonts
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TOYCLAW_FONT_SOURCE} ${TOYCLAW_FONT_OUT}
  DEPENDS ${TOYCLAW_FONT_SOURCE}
  COMMENT "Copying the game's font into the content")
add_custom_target(toyclaw_font ALL DEPENDS ${TOYCLAW_FONT_OUT})
