# Every dependency is a Debian package installed by tools/setup.sh.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(PNG REQUIRED)
find_package(RapidJSON REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf SDL2_mixer)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(UUID REQUIRED IMPORTED_TARGET uuid)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisenc vorbisfile ogg)
# Debian ships cpp-httplib compiled: its header only declares, and its defines must match the library.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_library(qv_httplib INTERFACE)
target_link_libraries(qv_httplib INTERFACE PkgConfig::HTTPLIB Threads::Threads)
if(NOT TARGET RapidJSON::RapidJSON)
  add_library(RapidJSON::RapidJSON INTERFACE IMPORTED)
  set_target_properties(RapidJSON::RapidJSON PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${RapidJSON_INCLUDE_DIRS}${RAPIDJSON_INCLUDE_DIRS}")
endif()

# The allocator of the game, its server, the tests and the benchmarks. The game's tables and
# duels make and drop many small blocks, which glibc's allocator keeps merging and splitting
# again; a build with a sanitizer keeps the sanitizer's own allocator.
add_library(qv_allocator INTERFACE)
if(NOT QV_SANITIZE)
  find_package(mimalloc REQUIRED)
  target_link_libraries(qv_allocator INTERFACE mimalloc)
endif()
