# Shared compile settings and helpers for every Orvane target.

# Warnings and floating-point settings applied to project code only.
add_library(orvane_options INTERFACE)
target_compile_options(orvane_options INTERFACE
  -Wall -Wextra -Werror
  -ffp-contract=off
  $<$<CXX_COMPILER_ID:GNU>:-Wno-missing-field-initializers>
  # g++ 12 reports false -Wrestrict overlaps in inlined std::string code at -O2/-O3.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
  # g++ 12 reports false -Wstringop-overflow writes into inlined std::vector/std::string growth at -O3.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-stringop-overflow>
  # ... and false -Warray-bounds reads in inlined copies of small aggregates at -O3.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-array-bounds>
  # ... and false -Wstringop-overread reads of an empty vector's range in inlined copies at -O3.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-stringop-overread>
)
target_compile_features(orvane_options INTERFACE cxx_std_20)

# orvane_library(NAME <target> [SHARED] SOURCES ... DEPS ...)
# A project library whose public headers are found from the repository root
# folder it lives under (e.g. #include "engine/core/GameObject.h").
function(orvane_library)
  cmake_parse_arguments(ARG "SHARED" "NAME" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    message(WARNING "library ${ARG_NAME} has no sources yet; skipped")
    return()
  endif()
  if(ARG_SHARED)
    add_library(${ARG_NAME} SHARED ${ARG_SOURCES})
  else()
    add_library(${ARG_NAME} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS} PRIVATE orvane_options ${ARG_PRIVATE_DEPS})
endfunction()

# orvane_test(NAME <target> SOURCES ... DEPS ...)
# A GoogleTest executable registered with ctest through test discovery.
function(orvane_test)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS;LABELS" ${ARGN})
  if(NOT ARG_SOURCES)
    message(WARNING "test ${ARG_NAME} has no sources yet; skipped")
    return()
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE orvane_options ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${ARG_NAME} PRIVATE
    ORVANE_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}/tests"
    ORVANE_TEST_OUTPUT_DIR="${PROJECT_BINARY_DIR}/test-output/${ARG_NAME}"
    ORVANE_TEST_CONTENT_DIR="${ORVANE_CONTENT_DIR}")
  set(labels unit)
  if(ARG_LABELS)
    set(labels ${ARG_LABELS})
  endif()
  # Tests read the built-in resources from the build's content folder.
  add_dependencies(${ARG_NAME} orvane_content)
  gtest_discover_tests(${ARG_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${labels}")
endfunction()

# orvane_benchmark(NAME <target> SOURCES ... DEPS ...)
function(orvane_benchmark)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE orvane_options ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  add_dependencies(${ARG_NAME} orvane_content)
endfunction()
