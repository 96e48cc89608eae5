# The browser build's pages (see cmake/WebDependencies.cmake for its libraries). What only the
# browser needs: the frame loop, the store's sync, the canvas, the shipped fonts' match.
file(GLOB web_srcs CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/platform/web/*.cpp")
list(FILTER web_srcs EXCLUDE REGEX "/StbImplementation\\.cpp$")
dp_add_library(platform_web web SOURCES ${web_srcs} DEPS platform_assets platform_device)
# The entry point runs the browser's loop (app/GameMain.cpp).
target_link_libraries(framework_app PUBLIC platform_web)

# ---- Pages ----
# dp_web_page(TARGET TITLE [GAME_FILES] [SOURCES...] [LIBS libs...]): TARGET.js + .wasm and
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
# The interface's faces (ui/DiscGameFonts.cpp), where Debian's font packages put them; a face whose
# font is not on the building machine falls back on DejaVu Sans, as on the desktop.
foreach(face comfortaa/Comfortaa-Bold quicksand/Quicksand-Bold)
  get_filename_component(font "${face}" NAME)
  set(source "/usr/share/fonts/truetype/${face}.ttf")
  if(EXISTS "${source}")
    set(subset "${CMAKE_BINARY_DIR}/fonts/${font}.ttf")
    add_custom_command(OUTPUT "${subset}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/fonts"
      COMMAND "${DP_PYFTSUBSET}" "${source}" "--unicodes=${web_font_chars}" "--layout-features=*"
              "--output-file=${subset}"
      DEPENDS "${source}" VERBATIM
      COMMENT "Cutting ${font} to the characters the game uses")
    list(APPEND web_fonts "${subset}")
  endif()
endforeach()
add_custom_target(web_fonts DEPENDS ${web_fonts})
function(dp_web_page target title)
  cmake_parse_arguments(A "GAME_FILES" "" "SOURCES;LIBS" ${ARGN})
  if(A_SOURCES)
    add_executable(${target} ${A_SOURCES})
  endif()  # else the target exists (the game's, made by game/CMakeLists.txt)
  # Every page beside the others, where the server serves them.
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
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

dp_web_page(discpass "Disc Pass" GAME_FILES)
# The server's default page forwards to the game, with its query.
configure_file("${PROJECT_SOURCE_DIR}/web/index.html" "${CMAKE_BINARY_DIR}/index.html" COPYONLY)
dp_web_page(sandbox "Disc Pass sandbox" SOURCES "${PROJECT_SOURCE_DIR}/web/SandboxMain.cpp"
  LIBS platform_render platform_physics)
dp_web_page(store-check "Disc Pass store check" SOURCES "${PROJECT_SOURCE_DIR}/web/StoreCheckMain.cpp"
  LIBS framework_app)
