# zarn_add_test(<name> SOURCES <files...> LIBS <targets...>): one GoogleTest program, its cases
# registered with CTest one by one.
find_package(GTest REQUIRED)
include(GoogleTest)
function(zarn_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main zarn_build_flags)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)
endfunction()
