# Read by cpack for each generator it runs. A Debian package is made only where dpkg-shlibdeps can name the
# packages of the libraries the game links: without it CPack would write a package that installs and then
# fails to start for a missing library.
if(CPACK_GENERATOR STREQUAL "DEB")
  cmake_policy(PUSH)
  cmake_policy(SET CMP0109 NEW)  # a program is a file that can be run, as CPack's own search takes it
  find_program(ZINTRA_DPKG_SHLIBDEPS dpkg-shlibdeps)
  cmake_policy(POP)
  if(NOT ZINTRA_DPKG_SHLIBDEPS)
    message(FATAL_ERROR "dpkg-shlibdeps (Debian's dpkg-dev) is missing, and without it the package would "
                        "depend on none of the libraries the game links; cmake/install_deps.sh package installs it")
  endif()
endif()
