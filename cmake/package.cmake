# The Debian package: cmake --workflow --preset package builds it with Debian's flags in build-package/
# (cpack -G DEB makes one in any build directory). Its library dependencies come from the linked libraries
# (dpkg-shlibdeps, without which cpack stops); the fonts the windows are laid out with are named by hand.
set(CPACK_PACKAGE_NAME zintra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zintra developers")
set(CPACK_PACKAGE_CONTACT "The Zintra developers <zintra@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small top-down tennis game for two players or one against the bot")
set(CPACK_PACKAGE_DESCRIPTION
  "Zintra is a small tennis game seen from above. Two players share one
keyboard, one plays against a computer opponent, or two play over the
network. Each moves a figure and strikes the ball with a normal, a mirror or
a spin stroke; where the ball meets the racket decides where it flies. A
match is three games of six points each.")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_checks.cmake)
# The sound and the game controllers load SDL at run time, which dpkg-shlibdeps cannot see; SDL reaches the
# desktop's sound server itself.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, fonts-liberation, fonts-comic-neue, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# Everything a plain install lays out, and the package's own files beside it.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Zintra;ALL;/;${CMAKE_BINARY_DIR};Zintra;deb;/")

include(CPack)
