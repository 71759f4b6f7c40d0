# The web build's outputs, from the same objects:
#   toyclaw.js (+ .wasm)   the game under node, on the host's files: the same command line as natively
#   page/                  the page for browsers: index.html, toyclaw.js, .wasm and .data (the content)
#   toyclaw_tests.js       the tests that need no second process and no baker, under node
# Included from the top-level CMakeLists.txt after the toyclaw target.
file(CREATE_LINK ${TOYCLAW_WEB_CONTENT} ${CMAKE_BINARY_DIR}/content SYMBOLIC)

set(node_options -sNODERAWFS=1 -sENVIRONMENT=node "--pre-js=${CMAKE_SOURCE_DIR}/web/node-pre.js")
target_link_options(toyclaw PRIVATE ${node_options})
set_target_properties(toyclaw PROPERTIES LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/node-pre.js")

set(page ${CMAKE_BINARY_DIR}/page)
file(MAKE_DIRECTORY ${page})
add_executable(toyclaw_page app/main.cpp)
target_link_libraries(toyclaw_page PRIVATE ${TOYCLAW_LIBS})
set_target_properties(toyclaw_page PROPERTIES OUTPUT_NAME toyclaw RUNTIME_OUTPUT_DIRECTORY ${page}
  LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/page/pre.js")
target_link_options(toyclaw_page PRIVATE -sENVIRONMENT=web -lidbfs.js -sFORCE_FILESYSTEM=1
  "--preload-file=${TOYCLAW_WEB_CONTENT}@/content" "--pre-js=${CMAKE_SOURCE_DIR}/web/page/pre.js"
  # The game reads atlases in its own format; their PNGs (for tests and tools) stay home.
  "SHELL:--exclude-file */Atlases/*.png"
  "-sEXPORTED_FUNCTIONS=[_main,_toyclaw_frames,_toyclaw_world_json,_free]"
  "-sEXPORTED_RUNTIME_METHODS=[ccall,UTF8ToString,FS]")
add_custom_command(OUTPUT ${page}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/page/index.html ${page}/index.html
  DEPENDS ${CMAKE_SOURCE_DIR}/web/page/index.html)
add_custom_target(toyclaw_page_html ALL DEPENDS ${page}/index.html)

file(GLOB_RECURSE TEST_SOURCES CONFIGURE_DEPENDS tests/*.cpp)
# Not under node: tests that start the game as a second process, use the baker (its fixture too),
# or compile probes.
list(FILTER TEST_SOURCES EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/tests/(layers|tools|fuzz)/")
foreach(source IN LISTS TEST_SOURCES)
  file(READ ${source} text)
  if(text MATCHES "popen|std::system|fork\\(|posix_spawn|Bake|baker/|FrameworkFixture")
    list(REMOVE_ITEM TEST_SOURCES ${source})
  endif()
endforeach()
add_executable(toyclaw_tests ${TEST_SOURCES})
target_include_directories(toyclaw_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(toyclaw_tests PRIVATE ${TOYCLAW_LIBS} GTest::gtest_main GTest::gmock)
target_compile_definitions(toyclaw_tests PRIVATE
  TOYCLAW_BUILD_DIR="${CMAKE_BINARY_DIR}" TOYCLAW_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_options(toyclaw_tests PRIVATE ${node_options})
set_target_properties(toyclaw_tests PROPERTIES LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/node-pre.js")
