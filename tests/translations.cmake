# The English translation is whole and current: lupdate, run over the worded folders as the target
# update_translations runs it, finds nothing to add to translations/zintra_en.ts and nothing gone from the
# code, and every text in it has its translation.
#   cmake -DLUPDATE=... -DSOURCE=<the source tree> -DFOLDERS=<folders, comma-separated> -DWORK=<scratch dir>
#         -P translations.cmake
string(REPLACE "," ";" FOLDERS "${FOLDERS}")
set(committed ${SOURCE}/translations/zintra_en.ts)
file(MAKE_DIRECTORY ${WORK})
set(fresh ${WORK}/zintra_en.ts)
file(COPY_FILE ${committed} ${fresh})
execute_process(COMMAND ${LUPDATE} -silent -I ${SOURCE} -locations none ${FOLDERS} -ts ${fresh}
                WORKING_DIRECTORY ${SOURCE} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "lupdate failed: ${rc}")
endif()
file(READ ${committed} before)
file(READ ${fresh} after)
if(NOT before STREQUAL after)
  execute_process(COMMAND diff -u ${committed} ${fresh})
  message(FATAL_ERROR "translations/zintra_en.ts is not current: build update_translations and translate")
endif()
string(REGEX MATCHALL "type=\"(unfinished|vanished|obsolete)\"" left "${before}")
list(LENGTH left count)
if(count GREATER 0)
  message(FATAL_ERROR "translations/zintra_en.ts has ${count} texts without a current translation")
endif()
message(STATUS "every text of ${FOLDERS} has its English translation")
