# What `cmake --install` puts into the prefix, in two components:
#   Development  the framework: static libraries, public headers, the CMake package
#                (find_package(DiscPass CONFIG)) and a pkg-config file (discpass.pc)
#   Runtime      the game: bin/discpass, its assets in share/discpass, and the desktop entry,
#                icons and AppStream metadata where a Linux desktop looks for them (the .deb)
include(CMakePackageConfigHelpers)

set(DP_CMAKE_INSTALL_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/DiscPass")
set(DP_INCLUDE_INSTALL_DIR "${CMAKE_INSTALL_INCLUDEDIR}/discpass")

# ---- the framework ----
get_property(dp_exported GLOBAL PROPERTY DP_EXPORTED_TARGETS)
install(TARGETS ${dp_exported} EXPORT DiscPassTargets
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Development
  INCLUDES DESTINATION "${DP_INCLUDE_INSTALL_DIR}")
install(EXPORT DiscPassTargets NAMESPACE DiscPass:: DESTINATION "${DP_CMAKE_INSTALL_DIR}" COMPONENT Development)

# The public headers keep their folders, so code includes "platform/core/World.h" installed or not.
# Not installed: the GL backend's internal headers, and the game's own interface classes.
foreach(dir platform foundation util motion services guidance debug app ui)
  install(DIRECTORY "${PROJECT_SOURCE_DIR}/${dir}/" DESTINATION "${DP_INCLUDE_INSTALL_DIR}/${dir}"
    COMPONENT Development
    FILES_MATCHING PATTERN "*.h"
    PATTERN "gl" EXCLUDE
    REGEX "^${PROJECT_SOURCE_DIR}/ui/(CProductSpecific|[^/]*Disc)[^/]*$" EXCLUDE)
endforeach()

configure_package_config_file("${PROJECT_SOURCE_DIR}/cmake/DiscPassConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/DiscPassConfig.cmake" INSTALL_DESTINATION "${DP_CMAKE_INSTALL_DIR}")
# Before 1.0 a minor version may change the interface.
write_basic_package_version_file("${PROJECT_BINARY_DIR}/DiscPassConfigVersion.cmake"
  VERSION "${PROJECT_VERSION}" COMPATIBILITY SameMinorVersion)
install(FILES "${PROJECT_BINARY_DIR}/DiscPassConfig.cmake" "${PROJECT_BINARY_DIR}/DiscPassConfigVersion.cmake"
              "${PROJECT_SOURCE_DIR}/cmake/DiscPassDependencies.cmake"
        DESTINATION "${DP_CMAKE_INSTALL_DIR}" COMPONENT Development)

# pkg-config: the libraries in link order (users before what they use), then the system ones.
set(DP_PC_LIBS "-ldiscpass_framework -ldiscpass_blocks -ldiscpass_foundation -ldiscpass_platform_assets \
-ldiscpass_platform_path -ldiscpass_platform_device -ldiscpass_platform_ui -ldiscpass_platform_render -ldiscpass_platform_physics \
-ldiscpass_platform_audio -ldiscpass_platform_storage -ldiscpass_platform_core")
file(RELATIVE_PATH DP_PC_TO_PREFIX "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
set(DP_PC_REQUIRES_EXTRA "")
if(TARGET PkgConfig::LIBUNWIND)
  set(DP_PC_REQUIRES_EXTRA " libunwind")
endif()
configure_file("${PROJECT_SOURCE_DIR}/cmake/discpass.pc.in" "${PROJECT_BINARY_DIR}/discpass.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/discpass.pc" DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig"
        COMPONENT Development)

# ---- the game ----
if(DP_BUILD_GAME)
  install(TARGETS discpass RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT Runtime)
  install(DIRECTORY "${PROJECT_SOURCE_DIR}/assets/" DESTINATION "${CMAKE_INSTALL_DATADIR}/discpass"
          COMPONENT Runtime)
  set(DP_APP_ID "org.discpass.DiscPass")
  install(FILES "${PROJECT_SOURCE_DIR}/packaging/${DP_APP_ID}.desktop"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" COMPONENT Runtime)
  configure_file("${PROJECT_SOURCE_DIR}/packaging/${DP_APP_ID}.metainfo.xml.in"
                 "${PROJECT_BINARY_DIR}/${DP_APP_ID}.metainfo.xml" @ONLY)
  install(FILES "${PROJECT_BINARY_DIR}/${DP_APP_ID}.metainfo.xml"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo" COMPONENT Runtime)
  install(FILES "${PROJECT_SOURCE_DIR}/packaging/icons/${DP_APP_ID}.svg"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps" COMPONENT Runtime)
  install(FILES "${PROJECT_SOURCE_DIR}/packaging/icons/${DP_APP_ID}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps" COMPONENT Runtime)
endif()

# Everything the install needs built, and nothing else (no tests, no benchmarks):
# `cmake --build DIR --target installable` before `cmake --install` or cpack.
add_custom_target(installable)
foreach(t ${dp_exported})
  get_target_property(type ${t} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    add_dependencies(installable ${t})
  endif()
endforeach()
if(DP_BUILD_GAME)
  add_dependencies(installable discpass)
endif()
