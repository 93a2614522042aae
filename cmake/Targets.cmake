# Sources are picked up by folder, so adding a class never touches a shared list.

# qv_library(NAME DIR [EXCLUDE_DIRS d...] [INCLUDE_ROOT dir] [DEPS t...])
# A static library of every .cpp below DIR (main.cpp excepted).
function(qv_library name dir)
  cmake_parse_arguments(A "" "INCLUDE_ROOT" "EXCLUDE_DIRS;DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  foreach(ex IN LISTS A_EXCLUDE_DIRS)
    list(FILTER srcs EXCLUDE REGEX "^${dir}/${ex}/")
  endforeach()
  if(NOT A_INCLUDE_ROOT)
    set(A_INCLUDE_ROOT ${PROJECT_SOURCE_DIR})
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${A_INCLUDE_ROOT})
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${A_INCLUDE_ROOT})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
  endif()
endfunction()

# qv_tests(NAME DIR [EXCLUDE_DIRS d...] [LABELS l...] DEPS t...): one GoogleTest executable of every
# .cpp below DIR. Tests run headless, with no display and no sound card: SDL's dummy video
# driver is set here, its dummy audio driver by the test presets (one variable per property).
# LABELS tsan puts the tests into the ThreadSanitizer preset's run.
function(qv_tests name dir)
  cmake_parse_arguments(A "" "" "EXCLUDE_DIRS;LABELS;DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(ex IN LISTS A_EXCLUDE_DIRS)
    list(FILTER srcs EXCLUDE REGEX "^${dir}/${ex}/")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gmock GTest::gtest_main qv_allocator)
  target_compile_definitions(${name} PRIVATE
    QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QV_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy"
               LABELS "${A_LABELS}")
endfunction()

# qv_bench(NAME DIR DEPS t...): one Google Benchmark executable of every .cpp below DIR.
function(qv_bench name dir)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main qv_allocator)
endfunction()
