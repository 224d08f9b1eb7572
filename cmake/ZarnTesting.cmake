# zarn_add_test(<name> SOURCES <files...> LIBS <targets...>): one GoogleTest program, its cases
# registered with CTest one by one.
find_package(GTest REQUIRED)
include(GoogleTest)
function(zarn_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main zarn_build_flags)
  # Nothing a test leaves goes into the user's home: the error log and the class registry default
  # to files of the build tree (tests that need their own set them).
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300
    ENVIRONMENT "ZARN_ERROR_LOG=${CMAKE_BINARY_DIR}/test-home/ZARN_ErrorHandling.log;ZARN_REGISTRY=${CMAKE_BINARY_DIR}/test-home/registry.db")
endfunction()
