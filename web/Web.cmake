# The web build (emcmake cmake, from tools/web): the libraries come from TOYCLAW_WEB_PREFIX (built
# by tools/web with emcc), the content from a native build's baked folder (TOYCLAW_WEB_CONTENT).
# Included from the top-level CMakeLists.txt in place of the native find_package calls; it makes
# the same target names, so the layers link as they do natively.
set(TOYCLAW_WEB_PREFIX "" CACHE PATH "The web libraries (include/, lib/), built by tools/web")
set(TOYCLAW_WEB_CONTENT "" CACHE PATH "A native build's baked content folder")
if(NOT IS_DIRECTORY "${TOYCLAW_WEB_PREFIX}/lib" OR NOT IS_DIRECTORY "${TOYCLAW_WEB_CONTENT}")
  message(FATAL_ERROR "The web build needs TOYCLAW_WEB_PREFIX and TOYCLAW_WEB_CONTENT: run tools/web")
endif()

function(toyclaw_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(name IN LISTS ARGN)
    list(APPEND libs ${TOYCLAW_WEB_PREFIX}/lib/lib${name}.a)
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_INCLUDE_DIRECTORIES "${TOYCLAW_WEB_PREFIX}/include")
  if(target MATCHES "^SDL2")
    set_property(TARGET ${target} APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${TOYCLAW_WEB_PREFIX}/include/SDL2)
  endif()
endfunction()
toyclaw_web_library(SDL2::SDL2 SDL2)
toyclaw_web_library(SDL2_ttf::SDL2_ttf SDL2_ttf harfbuzz freetype z)
toyclaw_web_library(SDL2_image::SDL2_image SDL2_image)
toyclaw_web_library(box2d::box2d box2d)
toyclaw_web_library(SQLite::SQLite3 sqlite3)
toyclaw_web_library(ZLIB::ZLIB z)  # archives are read with zlib alone
toyclaw_web_library(nlohmann_json::nlohmann_json)
toyclaw_web_library(PkgConfig::VORBIS)  # clips are decoded by stb_vorbis
toyclaw_web_library(GTest::gtest_main gtest_main gtest)
toyclaw_web_library(GTest::gmock gmock)
toyclaw_web_library(Threads::Threads)

# C++20 coroutines under this toolchain's library, exceptions as natively, and tail calls for
# the sequences' symmetric hand-off (a long chain of steps would otherwise grow the stack).
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/include)
# -mtail-call is for the sequences' symmetric hand-off (musttail). Other calls are never made
# tail calls: this clang hands a struct passed by value to a tail call as a copy in the
# caller's frame, which the tail call has already popped (the callee reads zeros).
add_compile_options(-fexceptions -mtail-call -fno-optimize-sibling-calls -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
