# The browser build's libraries: the same engine, framework and game compiled to WebAssembly by
# Emscripten, over libraries of the same target names as the desktop's.
# Bullet, SDL2, SQLite and pugixml come from scripts/web-deps.sh (Debian's sources, built once into
# a cache folder); GLM, nlohmann-json, CLI11, stb and fmt (header-only) are Debian's headers as
# they are. Single-threaded on purpose: the page needs no SharedArrayBuffer and no cross-origin
# isolation headers.

set(DP_WEB_DEPS "" CACHE PATH "Prefix of the web-built libraries (empty: run scripts/web-deps.sh)")
if(NOT DP_WEB_DEPS)
  execute_process(COMMAND bash "${PROJECT_SOURCE_DIR}/scripts/web-deps.sh"
    OUTPUT_VARIABLE web_deps_out OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE web_deps_rc)
  if(NOT web_deps_rc EQUAL 0)
    message(FATAL_ERROR "scripts/web-deps.sh failed (${web_deps_rc}): the web build has no libraries")
  endif()
  string(REGEX REPLACE ".*\n" "" web_deps_out "${web_deps_out}")
  set(DP_WEB_DEPS "${web_deps_out}" CACHE PATH "Prefix of the web-built libraries" FORCE)
endif()
foreach(lib BulletDynamics BulletCollision LinearMath SDL2 sqlite3 pugixml)
  if(NOT EXISTS "${DP_WEB_DEPS}/lib/lib${lib}.a")
    message(FATAL_ERROR "${DP_WEB_DEPS}/lib/lib${lib}.a is missing: run bash scripts/web-deps.sh")
  endif()
endforeach()

# Header-only libraries, each by its own folder: all of /usr/include would bring the host's libc.
set(web_headers "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${web_headers}")
foreach(dir glm nlohmann CLI fmt stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run bash scripts/setup.sh")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${web_headers}/${dir}" SYMBOLIC)
endforeach()

# The targets cmake/DiscPassDependencies.cmake makes on the desktop, under the same names, so the
# per-folder CMakeLists build the browser's libraries unchanged. GLOBAL: seen by every folder.
function(dp_web_target name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  cmake_parse_arguments(A "" "" "INCLUDE;LINK;OPTIONS;DEFINES" ${ARGN})
  if(A_INCLUDE)
    set_property(TARGET ${name} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${A_INCLUDE})
    set_property(TARGET ${name} PROPERTY INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${A_INCLUDE})
  endif()
  if(A_LINK)
    set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES ${A_LINK})
  endif()
  if(A_OPTIONS)
    set_property(TARGET ${name} PROPERTY INTERFACE_LINK_OPTIONS ${A_OPTIONS})
  endif()
  if(A_DEFINES)
    set_property(TARGET ${name} PROPERTY INTERFACE_COMPILE_DEFINITIONS ${A_DEFINES})
  endif()
endfunction()

dp_web_target(web_headers INCLUDE "${web_headers}" DEFINES FMT_HEADER_ONLY=1)
dp_web_target(fmt::fmt LINK web_headers)
dp_web_target(nlohmann_json::nlohmann_json LINK web_headers)
dp_web_target(CLI11::CLI11 LINK web_headers)
dp_web_target(PkgConfig::BULLET INCLUDE "${DP_WEB_DEPS}/include/bullet"
  LINK "${DP_WEB_DEPS}/lib/libBulletDynamics.a" "${DP_WEB_DEPS}/lib/libBulletCollision.a" "${DP_WEB_DEPS}/lib/libLinearMath.a")
# WebGL 2 only: the renderer's shaders are GLSL ES 3.00.
dp_web_target(PkgConfig::SDL2 INCLUDE "${DP_WEB_DEPS}/include" "${DP_WEB_DEPS}/include/SDL2"
  LINK "${DP_WEB_DEPS}/lib/libSDL2.a" OPTIONS "SHELL:-s MIN_WEBGL_VERSION=2" "SHELL:-s MAX_WEBGL_VERSION=2")
dp_web_target(PkgConfig::SQLITE3 INCLUDE "${DP_WEB_DEPS}/include" LINK "${DP_WEB_DEPS}/lib/libsqlite3.a")
dp_web_target(PkgConfig::PUGIXML INCLUDE "${DP_WEB_DEPS}/include" LINK "${DP_WEB_DEPS}/lib/libpugixml.a")
dp_web_target(PkgConfig::OPENAL LINK openal)  # Emscripten's own, over Web Audio
# No libepoxy (Emscripten's GLES 3 headers, platform/render/gl/GlApi.h) and no fontconfig (the
# fonts are shipped, platform/web/WebFontMatch.cpp).
dp_web_target(PkgConfig::EPOXY)
dp_web_target(PkgConfig::FONTCONFIG)
# stb's compiled parts, which the desktop takes from Debian's libstb.
add_library(web_stb STATIC "${PROJECT_SOURCE_DIR}/platform/web/StbImplementation.cpp")
target_link_libraries(web_stb PRIVATE web_headers)
dp_web_target(PkgConfig::STB INCLUDE "${web_headers}" LINK web_stb)

# The game throws and catches (bad files are reported, not fatal); Emscripten turns catching off
# unless asked. The routines hand control from one coroutine to the next by a tail call
# (symmetric transfer), which WebAssembly has as its tail-call feature.
add_compile_options(-fexceptions -mtail-call)
# Its clang 14 has coroutines only through <experimental/coroutine> (platform/core/Coroutine.h)
# and says so at every use.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)

