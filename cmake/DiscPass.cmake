# Every path here starts from PROJECT_SOURCE_DIR, so the project also builds when another one
# adds it with add_subdirectory.

# The targets a game links, in the package's namespace; filled by dp_export_library.
set_property(GLOBAL PROPERTY DP_EXPORTED_TARGETS "")

# dp_add_library(NAME EXPORT_NAME SOURCES... DEPS...): a static library with the source root on
# the include path (headers are included as "platform/core/World.h"; installed, the same paths
# under include/discpass), C++20 passed on to its users, and the alias DiscPass::EXPORT_NAME.
# An empty folder gives an interface library.
function(dp_add_library name export_name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(A_SOURCES)
    add_library(${name} STATIC ${A_SOURCES})
    set(scope PUBLIC)
    # A prefix of our own, so an installed prefix holds libdiscpass_foundation.a, not libfoundation.a.
    set_target_properties(${name} PROPERTIES OUTPUT_NAME "discpass_${export_name}")
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} "$<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>"
                                              "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/discpass>")
  target_compile_features(${name} ${scope} cxx_std_20)
  target_link_libraries(${name} ${scope} ${A_DEPS})
  set_target_properties(${name} PROPERTIES EXPORT_NAME ${export_name})
  add_library(DiscPass::${export_name} ALIAS ${name})
endfunction()

# The framework's libraries are installed and exported; the game's are not.
function(dp_export_library name)
  set_property(GLOBAL APPEND PROPERTY DP_EXPORTED_TARGETS ${name})
endfunction()

# dp_module(NAME DIR DEPS...): an exported library of every .cpp in DIR; its export name is NAME.
function(dp_module name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
  dp_add_library(${name} ${name} SOURCES ${srcs} DEPS ${ARGN})
  dp_export_library(${name})
endfunction()

# dp_sources(OUT DIRS dir... [EXCLUDE dir...] [EXCLUDE_REGEX re] [ONLY_REGEX re]): the .cpp files
# of several folders, minus the excluded sub-folders and the files matching EXCLUDE_REGEX, or
# only those matching ONLY_REGEX.
function(dp_sources out)
  cmake_parse_arguments(A "" "EXCLUDE_REGEX;ONLY_REGEX" "DIRS;EXCLUDE" ${ARGN})
  set(srcs)
  foreach(d ${A_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${d}/*.cpp")
    list(APPEND srcs ${found})
  endforeach()
  foreach(x ${A_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${x}/")
  endforeach()
  if(A_EXCLUDE_REGEX)
    list(FILTER srcs EXCLUDE REGEX "${A_EXCLUDE_REGEX}")
  endif()
  if(A_ONLY_REGEX)
    list(FILTER srcs INCLUDE REGEX "${A_ONLY_REGEX}")
  endif()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# dp_check_layer(DIRS dir... [EXCLUDE_REGEX re] FORBID prefix...): stops the configure when a file
# of these folders includes a header of a higher layer ("disc/"), which an installed framework
# could not offer.
function(dp_check_layer)
  cmake_parse_arguments(A "" "EXCLUDE_REGEX" "DIRS;FORBID" ${ARGN})
  foreach(d ${A_DIRS})
    file(GLOB_RECURSE files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${d}/*.cpp" "${PROJECT_SOURCE_DIR}/${d}/*.h")
    if(A_EXCLUDE_REGEX)
      list(FILTER files EXCLUDE REGEX "${A_EXCLUDE_REGEX}")
    endif()
    foreach(f ${files})
      foreach(prefix ${A_FORBID})
        file(STRINGS "${f}" hits REGEX "^[ \t]*#[ \t]*include[ \t]+\"${prefix}")
        if(hits)
          file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${f}")
          message(SEND_ERROR "${rel} is part of the framework but includes a ${prefix} header (${hits}); "
                             "the framework never includes the game: move the file to the game's target")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

# dp_test(NAME DIR DEPS...): one GoogleTest program of every .cpp in DIR.
function(dp_test name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp;ALSOFT_DRIVERS=null;SDL_VIDEODRIVER=offscreen")
endfunction()
