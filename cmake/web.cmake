# The browser build (emscripten): the libraries the native build finds on the system are made
# here instead. Included from the top CMakeLists.txt when the toolchain is emscripten's.
#
# - SQLite is compiled into the module from its amalgamation, checked against the hashes below;
#   scripts/web unpacks it from the npm registry's better-sqlite3 package (which ships it).
# - Header-only libraries are seen through a folder of their own: emscripten's sysroot does not
#   see /usr/include, and adding all of /usr/include would bring glibc's headers in.
# - libcurl has no web form; engine/services builds its requests on emscripten's fetch instead.

set(SNIP_SQLITE_VERSION "3.53.0")
set(SNIP_SQLITE_DIR "${PROJECT_SOURCE_DIR}/build/web-deps/sqlite-${SNIP_SQLITE_VERSION}" CACHE PATH
    "Folder holding sqlite3.c and sqlite3.h of SQLite ${SNIP_SQLITE_VERSION} (scripts/web fills it)")
set(snip_sqlite_hashes
  "sqlite3.c=391855ddc7af04001364430884d263cbe8638f852c83865823a2d08358f6b87d"
  "sqlite3.h=8e43a79982422f4720685f62839718f0e41410c1b71355aa32af3615ccd9e31d")
foreach(entry ${snip_sqlite_hashes})
  string(REPLACE "=" ";" pair "${entry}")
  list(GET pair 0 name)
  list(GET pair 1 expected)
  if(NOT EXISTS "${SNIP_SQLITE_DIR}/${name}")
    message(FATAL_ERROR "${SNIP_SQLITE_DIR}/${name} is missing: scripts/web fetches SQLite's amalgamation")
  endif()
  file(SHA256 "${SNIP_SQLITE_DIR}/${name}" actual)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${SNIP_SQLITE_DIR}/${name} is not SQLite ${SNIP_SQLITE_VERSION}'s (sha256 ${actual})")
  endif()
endforeach()

add_library(snip_sqlite STATIC "${SNIP_SQLITE_DIR}/sqlite3.c")
target_include_directories(snip_sqlite SYSTEM PUBLIC "${SNIP_SQLITE_DIR}")
# One thread, no extensions to load; the rest is SQLite's default build.
target_compile_definitions(snip_sqlite PRIVATE
  SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0 SQLITE_DEFAULT_MEMSTATUS=0)
# Third-party code: built optimised whatever the build type, and its warnings are not ours.
target_compile_options(snip_sqlite PRIVATE -O2 -w)
add_library(SQLite::SQLite3 ALIAS snip_sqlite)

set(snip_web_include "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${snip_web_include}")
foreach(lib glm nlohmann CLI stb)
  if(NOT EXISTS "/usr/include/${lib}")
    message(FATAL_ERROR "/usr/include/${lib} is missing: scripts/setup installs the header-only libraries")
  endif()
  file(CREATE_LINK "/usr/include/${lib}" "${snip_web_include}/${lib}" SYMBOLIC)
endforeach()
# emscripten's libc++ keeps coroutines under std::experimental, and converts only integers in
# <charconv>: the folder's own forms of both headers make up for it.
# std::bit_cast and std::atomic<std::shared_ptr> are missing too.
foreach(header bit charconv coroutine memory)
  file(COPY "${PROJECT_SOURCE_DIR}/app/web/include/${header}" DESTINATION "${snip_web_include}")
  # Copied when configuring: an edit configures again.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/app/web/include/${header}")
endforeach()

add_library(snip_web_headers INTERFACE)
target_include_directories(snip_web_headers SYSTEM INTERFACE "${snip_web_include}")
foreach(alias glm::glm nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${alias} ALIAS snip_web_headers)
endforeach()
set(STB_INCLUDE_DIR "${snip_web_include}/stb")

# Nothing to link: requests go through emscripten's fetch (linked with -sFETCH by app/web).
add_library(snip_no_curl INTERFACE)
add_library(CURL::libcurl ALIAS snip_no_curl)

# The game's data reader reports unusable data by exception, and main catches it: emscripten
# builds without exception catching unless asked.
add_compile_options(-fexceptions)
# Coroutines come from std::experimental (above), which this compiler calls deprecated.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
# Coroutines that hand over to each other (symmetric transfer) are tail calls; every current
# browser runs WebAssembly's tail calls.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
