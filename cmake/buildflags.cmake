# Takes the compiler and linker flags a Debian package is built with from dpkg-buildflags: optimisation and
# debug information, _FORTIFY_SOURCE, the stack protector, format checks, and with hardening=+all
# relocations read-only and bound at start (relro, now). Taken once, at configure time, from the source tree,
# so that the file prefix map names it.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
  message(FATAL_ERROR "ZINTRA_DPKG_BUILDFLAGS needs dpkg-buildflags (Debian's dpkg-dev: cmake/install_deps.sh package)")
endif()
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${DPKG_BUILDFLAGS} --get ${kind}
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE ZINTRA_DPKG_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endforeach()
message(STATUS "dpkg-buildflags: ${ZINTRA_DPKG_CPPFLAGS} ${ZINTRA_DPKG_CXXFLAGS} ${ZINTRA_DPKG_LDFLAGS}")
string(APPEND CMAKE_CXX_FLAGS " ${ZINTRA_DPKG_CPPFLAGS} ${ZINTRA_DPKG_CXXFLAGS}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${ZINTRA_DPKG_LDFLAGS}")
string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${ZINTRA_DPKG_LDFLAGS}")
