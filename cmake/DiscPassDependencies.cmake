# The libraries the framework is built on, found the same way by the build and by a game that
# uses the installed package (DiscPassConfig.cmake includes this file), so both name the same
# targets. All are Debian packages (scripts/setup.sh).
include(CMakeFindDependencyMacro)

# Inside DiscPassConfig.cmake a missing library makes find_package(DiscPass) fail politely; in
# the build it stops the configure.
macro(dp_find_dependency)
  if(CMAKE_FIND_PACKAGE_NAME)
    find_dependency(${ARGN})
  else()
    find_package(${ARGN} REQUIRED)
  endif()
endmacro()

dp_find_dependency(PkgConfig)
dp_find_dependency(fmt)
dp_find_dependency(nlohmann_json)
find_package(CLI11 CONFIG QUIET)

# GLOBAL: the targets are seen by every directory of a project that adds this one with
# add_subdirectory, as they are by the framework's own targets.
foreach(dep IN ITEMS "BULLET bullet" "SDL2 sdl2" "EPOXY epoxy" "FONTCONFIG fontconfig" "OPENAL openal"
                     "SQLITE3 sqlite3" "PUGIXML pugixml" "STB stb")
  separate_arguments(dep)
  list(GET dep 0 prefix)
  list(GET dep 1 module)
  if(NOT TARGET PkgConfig::${prefix})
    pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET GLOBAL ${module})
  endif()
endforeach()

# CLI11 is header-only; without its CMake package its header is on the default include path.
if(NOT TARGET CLI11::CLI11)
  add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
endif()

# Stack traces in crash reports (platform/core/StackTrace). Optional: without it a report says the
# stack could not be walked.
if(NOT TARGET PkgConfig::LIBUNWIND)
  pkg_check_modules(LIBUNWIND QUIET IMPORTED_TARGET GLOBAL libunwind)
endif()
