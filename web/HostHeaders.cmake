# The browser build's view of the header-only Debian libraries: the Emscripten sysroot must not see
# the host's /usr/include as a whole, so only the library folders are linked into the build tree.
set(GRIDFALL_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${GRIDFALL_HOST_HEADERS})
foreach(library nlohmann stb)
  if(NOT EXISTS /usr/include/${library})
    message(FATAL_ERROR "the browser build needs /usr/include/${library} (run scripts/install-deps)")
  endif()
  if(NOT EXISTS ${GRIDFALL_HOST_HEADERS}/${library})
    file(CREATE_LINK /usr/include/${library} ${GRIDFALL_HOST_HEADERS}/${library} SYMBOLIC)
  endif()
endforeach()

# find_package(nlohmann_json) in the modules finds this small package file instead of the host's.
set(nlohmann_json_DIR ${CMAKE_BINARY_DIR}/host-cmake CACHE PATH "" FORCE)
file(WRITE ${nlohmann_json_DIR}/nlohmann_jsonConfig.cmake
  "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
  "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
  "  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${GRIDFALL_HOST_HEADERS})\n"
  "endif()\n")
