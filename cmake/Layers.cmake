# Include roots that hold one library's own headers, so that the build refuses an include of a higher layer.
#
# Every `#include "grid/Board.h"` stays as it is: a library's root is a folder of the build tree holding
# its folder's headers (grid/Board.h, ...) as links to the sources. A library exports that root alone
# and links the layers below it, so the include path of any file is its own layer plus the roots its
# links hand down; a header of a layer above is simply not found.

set(GRIDFALL_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include)

# gridfall_include_root(TARGET [FOLDER folder] [SUBFOLDERS sub ...] [HEADERS name.h ...] [EXCLUDE name.h ...])
#   Exports the headers of FOLDER (the current source folder by default, relative to the source root;
#   only its own level, so a subfolder that is a library of its own stays out, unless SUBFOLDERS names
#   it as part of this library) as TARGET's include root, or only the HEADERS named, or all but the
#   EXCLUDE ones. An INTERFACE target exports it too.
function(gridfall_include_root target)
  cmake_parse_arguments(ARG "" "FOLDER" "SUBFOLDERS;HEADERS;EXCLUDE" ${ARGN})
  if(NOT ARG_FOLDER)
    file(RELATIVE_PATH ARG_FOLDER ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(source ${CMAKE_SOURCE_DIR}/${ARG_FOLDER})
  if(NOT ARG_HEADERS)
    # A new header makes the next build configure again, so its link appears without a manual step.
    file(GLOB ARG_HEADERS CONFIGURE_DEPENDS RELATIVE ${source} ${source}/*.h)
    foreach(subfolder ${ARG_SUBFOLDERS})
      file(GLOB sub_headers CONFIGURE_DEPENDS RELATIVE ${source} ${source}/${subfolder}/*.h)
      list(APPEND ARG_HEADERS ${sub_headers})
    endforeach()
  endif()
  if(ARG_EXCLUDE)
    list(REMOVE_ITEM ARG_HEADERS ${ARG_EXCLUDE})
  endif()

  set(root ${GRIDFALL_INCLUDE_ROOTS}/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${ARG_FOLDER})
  foreach(subfolder ${ARG_SUBFOLDERS})
    file(MAKE_DIRECTORY ${root}/${ARG_FOLDER}/${subfolder})
  endforeach()
  foreach(header ${ARG_HEADERS})
    if(NOT EXISTS ${source}/${header})
      message(FATAL_ERROR "gridfall_include_root(${target}): ${ARG_FOLDER}/${header} does not exist")
    endif()
    file(CREATE_LINK ${source}/${header} ${root}/${ARG_FOLDER}/${header} SYMBOLIC)
  endforeach()

  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# gridfall_tests_root(TARGET): test code includes its own helpers as "tests/...": the whole tests/ folder.
function(gridfall_tests_root target)
  set(root ${GRIDFALL_INCLUDE_ROOTS}/tests)
  if(NOT EXISTS ${root}/tests)
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/tests ${root}/tests SYMBOLIC)
  endif()
  target_include_directories(${target} PRIVATE ${root})
endfunction()
