# One library of the game's own code: a room of platform/, or settings/, match/ or app/.
#
#   zintra_library(<name> [PUBLIC <headers>...] [PRIVATE <headers>...] SOURCES <files>...
#                  [USES <targets>...] [USES_PRIVATELY <targets>...])
#
# makes the static library zintra_<name> from the files of the current folder. Everyone includes a header by
# its path from the top of the tree ("platform/core/errors.h"), but only through the include views made
# here: a library sees its own headers, and of the others only the PUBLIC ones of the libraries it USES. So
# an include from a library it may not use, or of another library's private header, fails the build.
# zintra_<name>_internals also sees the private headers, for the tests, benchmarks and fuzz targets of them.
# With ZINTRA_PCH the library compiles against the precompiled Qt headers of the Qt it USES (see below).
function(zintra_link_header header into)
  cmake_path(GET header PARENT_PATH sub)
  file(MAKE_DIRECTORY ${into}/${sub})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${into}/${header} SYMBOLIC)
endfunction()

# The fuzzer must see the game's own code: coverage and both sanitizers in the libraries themselves.
# Whatever links them gets the sanitizers' runtime; only the fuzz targets link libFuzzer.
function(zintra_fuzz_instrument target)
  if(ZINTRA_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
                           -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(${target} INTERFACE -fsanitize=address,undefined)
  endif()
endfunction()

# With ZINTRA_PCH the Qt headers are compiled once for all the libraries, at two levels: Qt Core for a
# library that uses Qt Core alone, and Qt Widgets (with Core and Gui) for one that uses the widgets, so that
# no library sees through the precompiled header more of Qt than it says it uses. The libraries are built
# with the same flags as these two targets, as the compiler wants for using their headers (a header it
# cannot use is a warning, -Winvalid-pch, so an error with ZINTRA_WERROR).
set(ZINTRA_PCH_core <QtCore/QByteArray> <QtCore/QCoreApplication> <QtCore/QFile> <QtCore/QList>
    <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QTimer>
    <algorithm> <array> <cstdint> <functional> <memory> <optional> <vector>)
set(ZINTRA_PCH_widgets ${ZINTRA_PCH_core} <QtGui/QColor> <QtGui/QFont> <QtGui/QKeyEvent> <QtGui/QPainter>
    <QtGui/QPixmap> <QtWidgets/QLabel> <QtWidgets/QPushButton> <QtWidgets/QWidget>)
function(zintra_precompiled_headers target level)
  set(pch zintra_pch_${level})
  if(NOT TARGET ${pch})
    add_library(${pch} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
    set_target_properties(${pch} PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)
    if(level STREQUAL "widgets")
      target_link_libraries(${pch} PRIVATE Qt6::Widgets)
    else()
      target_link_libraries(${pch} PRIVATE Qt6::Core)
    endif()
    target_compile_definitions(${pch} PRIVATE ${ZINTRA_STRICT_TEXT})
    target_precompile_headers(${pch} PRIVATE ${ZINTRA_PCH_${level}})
    zintra_fuzz_instrument(${pch})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${pch})
endfunction()

function(zintra_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC;PRIVATE;SOURCES;USES;USES_PRIVATELY")
  set(target zintra_${name})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(view ${PROJECT_BINARY_DIR}/include-views/${name})
  file(REMOVE_RECURSE ${view})
  foreach(header ${arg_PUBLIC})
    zintra_link_header(${header} ${view}/public/${folder})
  endforeach()
  foreach(header ${arg_PUBLIC} ${arg_PRIVATE})
    zintra_link_header(${header} ${view}/all/${folder})
  endforeach()

  add_library(${target} STATIC ${arg_SOURCES} ${arg_PUBLIC} ${arg_PRIVATE})
  target_include_directories(${target} PUBLIC ${view}/public PRIVATE ${view}/all)
  target_link_libraries(${target} PUBLIC ${arg_USES} PRIVATE ${arg_USES_PRIVATELY})
  target_compile_definitions(${target} PRIVATE ${ZINTRA_STRICT_TEXT})
  zintra_fuzz_instrument(${target})
  if(ZINTRA_PCH)
    # The level of Qt is the one the library names: Widgets, any other module of Qt, or none.
    set(uses ${arg_USES} ${arg_USES_PRIVATELY})
    list(FILTER uses INCLUDE REGEX "^Qt6::")
    if(Qt6::Widgets IN_LIST uses)
      zintra_precompiled_headers(${target} widgets)
    elseif(uses)
      zintra_precompiled_headers(${target} core)
    endif()
  endif()

  add_library(${target}_internals INTERFACE)
  target_include_directories(${target}_internals INTERFACE ${view}/all)
  target_link_libraries(${target}_internals INTERFACE ${target})
endfunction()
