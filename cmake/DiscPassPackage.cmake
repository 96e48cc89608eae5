# The game as a Debian package: `cpack -G DEB` in the build folder (after building the
# `installable` target) makes discpass_<version>_<arch>.deb of the Runtime component: the game,
# its assets and its desktop files under /usr. Its dependencies are the Debian runtime packages
# of the libraries the binary links (found by dpkg-shlibdeps), and what it opens at run time.
set(CPACK_PACKAGE_NAME "discpass")
set(CPACK_PACKAGE_VENDOR "Disc Pass developers")
set(CPACK_PACKAGE_CONTACT "Disc Pass developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D disc-flicking casual game")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
# Only the game: the framework's libraries and headers are for `cmake --install`.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};DiscPass;Runtime;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME "discpass")  # replaced by the Debian name below
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time rather than linked: the GL and EGL dispatch libraries (through libepoxy), a
# Mesa driver, and a sans-serif font found through fontconfig.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgl1-mesa-dri, fonts-dejavu-core")
# The first line of the Debian description is the summary above; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Press on a disc, drag back like a slingshot and release: the disc must slide
between the two others. Good, Very Good and Great passes pay coins, and the
discs leapfrog down the course to the goal post. Ten levels over two scenes,
with bombs, coins, health bonuses and moving goal posts.")
include(CPack)
