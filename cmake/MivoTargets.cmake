# mivo_library(NAME SOURCES ... [DEPS ...])
#   A static library for one source folder: the folder's parent `src/` is the include root, so
#   headers are included as "kit/foundation/RunLoop.h", "service/NetworkTool.h", ...
function(mivo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} nlohmann_json::nlohmann_json)
  target_precompile_headers(${name} REUSE_FROM mivo_pch)
endfunction()

# mivo_test(NAME SOURCES ... [DEPS ...])
#   A GoogleTest program whose cases ctest lists one by one.
function(mivo_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_precompile_headers(${name} REUSE_FROM mivo_pch)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30
                       PROPERTIES TIMEOUT 120)
endfunction()
