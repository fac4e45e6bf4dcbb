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

# The manual page and the changelog are installed compressed, as Debian wants them: gzip -n keeps the
# bytes the same from one build to the next.
function(zintra_gzip name src)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND gzip -9n -c ${src} > ${CMAKE_BINARY_DIR}/packaging/${name}.gz
    DEPENDS ${src} VERBATIM)
endfunction()
zintra_gzip(zintra.6 ${PROJECT_SOURCE_DIR}/packaging/zintra.6)
zintra_gzip(changelog ${PROJECT_SOURCE_DIR}/packaging/changelog)
add_custom_target(zintra_packaging ALL
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/zintra.6.gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)

function(zintra_install_rules)
  install(TARGETS zintra_launcher RUNTIME DESTINATION ${ZINTRA_INSTALL_COMMANDDIR})
  install(TARGETS zintra RUNTIME DESTINATION ${ZINTRA_INSTALL_GAMEDIR})
  install(DIRECTORY data/image data/sound DESTINATION ${ZINTRA_INSTALL_DATADIR})
  install(FILES data/standart.ini data/zintra.ini DESTINATION ${ZINTRA_INSTALL_DATADIR})

  install(FILES packaging/${ZINTRA_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES packaging/${ZINTRA_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(DIRECTORY packaging/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/zintra.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES README.md LICENSE packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
          DESTINATION ${ZINTRA_INSTALL_DOCDIR})
endfunction()
