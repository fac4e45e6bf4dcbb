# Where an installation puts the game. The command the player runs is the launcher; the game itself lives in
# a private directory and reads its files from the player's home, laid out over the read-only data.
include(GNUInstallDirs)

set(ZINTRA_ID org.example.zintra)
set(ZINTRA_INSTALL_COMMANDDIR games CACHE STRING "Where the zintra command goes, relative to the prefix")
set(ZINTRA_INSTALL_GAMEDIR ${CMAKE_INSTALL_LIBEXECDIR}/zintra CACHE STRING "The game program's private directory")
set(ZINTRA_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/games/zintra CACHE STRING "The read-only pictures, sounds and defaults")
set(ZINTRA_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/zintra)

# The launcher finds the game and the data from its own place, so the paths between them are relative.
cmake_path(RELATIVE_PATH ZINTRA_INSTALL_GAMEDIR BASE_DIRECTORY ${ZINTRA_INSTALL_COMMANDDIR}
           OUTPUT_VARIABLE ZINTRA_GAME_FROM_COMMAND)
cmake_path(APPEND ZINTRA_GAME_FROM_COMMAND zintra)
cmake_path(RELATIVE_PATH ZINTRA_INSTALL_DATADIR BASE_DIRECTORY ${ZINTRA_INSTALL_COMMANDDIR}
           OUTPUT_VARIABLE ZINTRA_DATA_FROM_COMMAND)

# The manual pages, English and Russian, are written out from their UTF-8 sources with the version and the
# release day filled in, in a form groff reads in any locale (packaging/manpage.pl). They and the changelog
# are installed compressed, as Debian wants them: gzip -n keeps the bytes the same from one build to the next.
find_package(Perl REQUIRED)
set(ZINTRA_MANPAGES zintra.6 ru/zintra.6)
set(zintra_packaging_outputs)
function(zintra_gzip name src)
  cmake_path(GET name PARENT_PATH sub)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/${sub}
    COMMAND gzip -9n -c ${src} > ${CMAKE_BINARY_DIR}/packaging/${name}.gz
    DEPENDS ${src} VERBATIM)
  list(APPEND zintra_packaging_outputs ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
  set(zintra_packaging_outputs ${zintra_packaging_outputs} PARENT_SCOPE)
endfunction()
foreach(page ${ZINTRA_MANPAGES})
  cmake_path(GET page PARENT_PATH lang)
  set(src ${PROJECT_SOURCE_DIR}/packaging/zintra.6.in)
  if(lang)
    set(src ${PROJECT_SOURCE_DIR}/packaging/zintra.${lang}.6.in)
  endif()
  set(out ${CMAKE_BINARY_DIR}/packaging/man/${page})
  cmake_path(GET out PARENT_PATH outdir)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
    COMMAND ${PERL_EXECUTABLE} ${PROJECT_SOURCE_DIR}/packaging/manpage.pl ${PROJECT_VERSION}
            ${ZINTRA_RELEASE_DATE} ${src} ${out}
    DEPENDS ${src} ${PROJECT_SOURCE_DIR}/packaging/manpage.pl VERBATIM)
  zintra_gzip(${page} ${out})
endforeach()
zintra_gzip(changelog ${PROJECT_SOURCE_DIR}/packaging/changelog)
add_custom_target(zintra_packaging ALL DEPENDS ${zintra_packaging_outputs})

function(zintra_install_rules)
  install(TARGETS zintra_launcher RUNTIME DESTINATION ${ZINTRA_INSTALL_COMMANDDIR})
  install(TARGETS zintra RUNTIME DESTINATION ${ZINTRA_INSTALL_GAMEDIR})
  # A stripped installation (cpack, cmake --install --strip) loses the compilers' notes too, as dh_strip
  # leaves a Debian package's programs.
  foreach(program ${ZINTRA_INSTALL_COMMANDDIR}/zintra ${ZINTRA_INSTALL_GAMEDIR}/zintra)
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${program}\" COMMAND_ERROR_IS_FATAL ANY)
    endif()")
  endforeach()
  install(DIRECTORY data/image data/sound DESTINATION ${ZINTRA_INSTALL_DATADIR})
  install(FILES data/standart.ini data/zintra.ini DESTINATION ${ZINTRA_INSTALL_DATADIR})

  install(FILES packaging/${ZINTRA_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES packaging/${ZINTRA_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(DIRECTORY packaging/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/zintra.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/ru/zintra.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man6)
  # The licence is stated in copyright, which points to Debian's copy of its text.
  install(FILES README.md packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
          DESTINATION ${ZINTRA_INSTALL_DOCDIR})
  # What only the Debian package holds: its own component, which a plain install leaves out and the package
  # takes beside everything else (cmake/package.cmake).
  install(FILES packaging/zintra.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
          RENAME zintra COMPONENT deb EXCLUDE_FROM_ALL)
endfunction()
