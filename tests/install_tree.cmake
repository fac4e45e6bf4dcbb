# Installs the build into a fresh prefix and checks the tree a desktop and a player rely on, then runs the
# installed command. Run by CTest with -DBUILD=<build dir> -DPREFIX=<scratch prefix> -DID=<application id>
# and the install directories.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

set(expected
  ${COMMANDDIR}/zintra
  ${GAMEDIR}/zintra
  ${DATADIR}/zintra.ini ${DATADIR}/standart.ini ${DATADIR}/image/p1left.bmp ${DATADIR}/sound/pl2.wav
  share/applications/${ID}.desktop
  share/metainfo/${ID}.metainfo.xml
  share/icons/hicolor/scalable/apps/${ID}.svg
  share/man/man6/zintra.6.gz share/man/ru/man6/zintra.6.gz
  share/doc/zintra/README.md share/doc/zintra/copyright share/doc/zintra/changelog.gz)
foreach(size 16 24 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${ID}.png)
endforeach()
foreach(f ${expected})
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

execute_process(COMMAND ${PREFIX}/${COMMANDDIR}/zintra --version WORKING_DIRECTORY / OUTPUT_VARIABLE out
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^zintra [0-9.]+\n$")
  message(FATAL_ERROR "the installed command answered --version with ${rc}: ${out}")
endif()
file(REMOVE_RECURSE ${PREFIX})
