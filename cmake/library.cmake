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
function(zintra_link_header header into)
  cmake_path(GET header PARENT_PATH sub)
  file(MAKE_DIRECTORY ${into}/${sub})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${into}/${header} SYMBOLIC)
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
  if(ZINTRA_FUZZ)
    # The fuzzer must see the game's own code: coverage and both sanitizers in the libraries themselves.
    # Whatever links them gets the sanitizers' runtime; only the fuzz targets link libFuzzer.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
                           -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(${target} INTERFACE -fsanitize=address,undefined)
  endif()

  add_library(${target}_internals INTERFACE)
  target_include_directories(${target}_internals INTERFACE ${view}/all)
  target_link_libraries(${target}_internals INTERFACE ${target})
endfunction()
