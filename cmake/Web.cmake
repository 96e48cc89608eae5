# The browser build: the same engine, framework and game compiled to WebAssembly by Emscripten.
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

add_library(web_headers INTERFACE)
target_include_directories(web_headers SYSTEM INTERFACE "${web_headers}")
target_compile_definitions(web_headers INTERFACE FMT_HEADER_ONLY=1)
add_library(fmt::fmt ALIAS web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS web_headers)
add_library(CLI11::CLI11 ALIAS web_headers)

function(dp_web_import name)
  add_library(${name} INTERFACE)
  target_include_directories(${name} SYSTEM INTERFACE ${ARGN})
endfunction()
dp_web_import(web_bullet "${DP_WEB_DEPS}/include/bullet")
target_link_libraries(web_bullet INTERFACE
  "${DP_WEB_DEPS}/lib/libBulletDynamics.a" "${DP_WEB_DEPS}/lib/libBulletCollision.a" "${DP_WEB_DEPS}/lib/libLinearMath.a")
dp_web_import(web_sdl2 "${DP_WEB_DEPS}/include" "${DP_WEB_DEPS}/include/SDL2")
target_link_libraries(web_sdl2 INTERFACE "${DP_WEB_DEPS}/lib/libSDL2.a")
# WebGL 2 only: the renderer's shaders are GLSL ES 3.00.
target_link_options(web_sdl2 INTERFACE "SHELL:-s MIN_WEBGL_VERSION=2" "SHELL:-s MAX_WEBGL_VERSION=2")
dp_web_import(web_sqlite3 "${DP_WEB_DEPS}/include")
target_link_libraries(web_sqlite3 INTERFACE "${DP_WEB_DEPS}/lib/libsqlite3.a")
dp_web_import(web_pugixml "${DP_WEB_DEPS}/include")
target_link_libraries(web_pugixml INTERFACE "${DP_WEB_DEPS}/lib/libpugixml.a")
add_library(web_openal INTERFACE)
target_link_libraries(web_openal INTERFACE openal)

# The game throws and catches (bad files are reported, not fatal); Emscripten turns catching off
# unless asked. The routines hand control from one coroutine to the next by a tail call
# (symmetric transfer), which WebAssembly has as its tail-call feature.
add_compile_options(-fexceptions -mtail-call)
# Its clang 14 has coroutines only through <experimental/coroutine> (platform/core/Coroutine.h)
# and says so at every use.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)

include(cmake/DiscPass.cmake)

# The same layers as the desktop build, over the web libraries.
dp_module(platform_core platform/core fmt::fmt)
dp_module(platform_physics platform/physics platform_core web_bullet)
dp_module(platform_render platform/render platform_physics web_sdl2 web_headers)
dp_module(platform_ui platform/ui platform_render)
dp_module(platform_audio platform/audio platform_core web_openal)
dp_module(platform_storage platform/storage platform_core web_sqlite3 web_pugixml)
dp_module(platform_device platform/device platform_storage)
dp_module(platform_assets platform/assets platform_ui platform_audio platform_storage nlohmann_json::nlohmann_json)
# What only the browser needs: stb's compiled parts, the shipped fonts, the page's hooks.
dp_module(platform_web platform/web platform_assets platform_device)
dp_module(foundation foundation platform_core)

dp_library(blocks DIRS util motion services guidance debug ui/anim
  DEPS foundation platform_assets platform_device platform_ui platform_audio platform_physics platform_web)
dp_library(framework_app DIRS app ui EXCLUDE ui/anim DEPS blocks)
dp_library(disc_game DIRS disc DEPS framework_app)

file(GLOB discpass_srcs CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/game/*.cpp" "${PROJECT_SOURCE_DIR}/game/autoplay/*.cpp")
list(FILTER discpass_srcs EXCLUDE REGEX ".*/main\\.cpp$")
add_library(discpass_lib STATIC ${discpass_srcs})
target_include_directories(discpass_lib PUBLIC "${PROJECT_SOURCE_DIR}")
target_link_libraries(discpass_lib PUBLIC disc_game CLI11::CLI11)

# ---- Pages ----
# dp_web_page(TARGET TITLE [GAME_FILES] SOURCES... [LIBS libs...]): TARGET.js + .wasm and
# TARGET.html, the page that loads them; with GAME_FILES also TARGET.data, the packed assets/ folder
# (at /assets) and the fonts (at /fonts), downloaded with the page.
set(DP_WEB_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "Where the shipped fonts are taken from")
# The fonts the desktop finds through fontconfig on Debian (DejaVu Sans, regular and bold), cut to
# the scripts and symbols a casual game's texts use: 1.4 MB becomes about 250 KB. A character
# outside them is drawn as a box and reported once, as on the desktop.
find_program(DP_PYFTSUBSET pyftsubset)
if(NOT DP_PYFTSUBSET)
  message(FATAL_ERROR "pyftsubset (Debian's fonttools) is missing: run bash scripts/web-deps.sh")
endif()
set(web_font_chars "U+0020-007E,U+00A0-017F,U+2010-205E,U+20A0-20CF,U+2122,U+2190-21FF,U+2212,U+2500-25FF,U+2600-26FF,U+2713-2717,U+FFFD")
set(web_fonts)
foreach(font DejaVuSans DejaVuSans-Bold)
  set(subset "${CMAKE_BINARY_DIR}/fonts/${font}.ttf")
  add_custom_command(OUTPUT "${subset}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/fonts"
    COMMAND "${DP_PYFTSUBSET}" "${DP_WEB_FONT_DIR}/${font}.ttf" "--unicodes=${web_font_chars}" "--layout-features=*"
            "--output-file=${subset}"
    DEPENDS "${DP_WEB_FONT_DIR}/${font}.ttf" VERBATIM
    COMMENT "Cutting ${font} to the characters the game uses")
  list(APPEND web_fonts "${subset}")
endforeach()
add_custom_target(web_fonts DEPENDS ${web_fonts})
function(dp_web_page target title)
  cmake_parse_arguments(A "GAME_FILES" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_libraries(${target} PRIVATE ${A_LIBS} platform_web)
  target_link_options(${target} PRIVATE
    "SHELL:-s ENVIRONMENT=web"
    "SHELL:-s ALLOW_MEMORY_GROWTH=1"
    "SHELL:-s INITIAL_MEMORY=33554432"
    "SHELL:-s FORCE_FILESYSTEM=1"
    -lidbfs.js
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/platform/web/WebStorage.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${PROJECT_SOURCE_DIR}/platform/web/WebStorage.js")
  if(A_GAME_FILES)
    file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*")
    add_dependencies(${target} web_fonts)
    target_link_options(${target} PRIVATE "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
      "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fonts@/fonts")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${asset_files} ${web_fonts})
  endif()
  set(DP_PAGE_TITLE "${title}")
  set(DP_WEB_SCRIPT "${target}.js")
  configure_file("${PROJECT_SOURCE_DIR}/web/page.html.in" "${CMAKE_CURRENT_BINARY_DIR}/${target}.html" @ONLY)
endfunction()

dp_web_page(sandbox "Disc Pass sandbox" SOURCES "${PROJECT_SOURCE_DIR}/web/SandboxMain.cpp"
  LIBS platform_render platform_physics)
dp_web_page(store-check "Disc Pass store check" SOURCES "${PROJECT_SOURCE_DIR}/web/StoreCheckMain.cpp"
  LIBS framework_app)
