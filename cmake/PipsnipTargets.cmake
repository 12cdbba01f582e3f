# Project-wide compile settings and the helpers that define a layer library, a unit-test
# executable, a benchmark and a fuzzer from the sources in a folder.

add_compile_options(-Wall -Wextra)
if(PIPSNIP_WERROR)
  add_compile_options(-Werror)
endif()

if(PIPSNIP_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(PIPSNIP_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "PIPSNIP_FUZZ needs clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

find_package(PkgConfig REQUIRED)
if(PIPSNIP_TESTS STREQUAL "AUTO")
  # Many machines come with GoogleTest and Google Benchmark but not pixman, which only the
  # benchmarks use: the tests come in only when all they need is there.
  find_package(GTest QUIET)
  set(PIPSNIP_BUILD_TESTS ${GTest_FOUND})
  if(PIPSNIP_BENCH)
    find_package(benchmark QUIET)
    pkg_check_modules(PIXMAN QUIET pixman-1)
    if(NOT benchmark_FOUND OR NOT PIXMAN_FOUND)
      set(PIPSNIP_BUILD_TESTS OFF)
    endif()
  endif()
  if(NOT PIPSNIP_BUILD_TESTS)
    message(STATUS "The tests' packages are missing: building the programs without the tests")
  endif()
elseif(PIPSNIP_TESTS)
  find_package(GTest REQUIRED)
  set(PIPSNIP_BUILD_TESTS ON)
else()
  set(PIPSNIP_BUILD_TESTS OFF)
endif()
if(PIPSNIP_BUILD_TESTS)
  include(GoogleTest)
endif()

# A layer's sources compiled a batch to one compiler run: most of the build's time goes into
# reading the same headers again for every file. 0 compiles each file on its own.
set(PIPSNIP_UNITY_BATCH 8 CACHE STRING "Sources of a layer library compiled together (0: each alone)")

# pipsnip_layer(<target> [DEPS <targets...>] [PRIVATE_DEPS <targets...>])
# A static library from every .cpp below the calling folder (subfolders that hold a
# CMakeLists.txt of their own are left to it). Includes are written from the project root.
function(pipsnip_layer target)
  cmake_parse_arguments(L "" "" "DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(ex IN LISTS L_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${CMAKE_CURRENT_SOURCE_DIR}/${ex}/")
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    if(PIPSNIP_UNITY_BATCH GREATER 0)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${PIPSNIP_UNITY_BATCH})
    endif()
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${L_DEPS})
  endif()
endfunction()

# pipsnip_unit_tests(<area> DEPS <targets...>)
# One GoogleTest executable, test_<area>, from tests/unit/<area>/*.cpp.
function(pipsnip_unit_tests area)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/unit/${area}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${area} ${sources})
  target_link_libraries(test_${area} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main)
  target_include_directories(test_${area} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(test_${area} PRIVATE
    PIPSNIP_SOURCE_DIR="${PROJECT_SOURCE_DIR}" PIPSNIP_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # In the C locale the programs show their Japanese originals, whatever the desktop's language
  # (LANGUAGE included).
  gtest_discover_tests(test_${area}
    PROPERTIES ENVIRONMENT "PIPSNIP_BACKEND=headless" ENVIRONMENT_MODIFICATION "LC_ALL=set:C" LABELS unit
    DISCOVERY_TIMEOUT 60)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/PipsnipEmbed.cmake)
