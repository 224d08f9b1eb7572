# zarn_add_test(<name> SOURCES <files...> LIBS <targets...>): one GoogleTest program, its cases
# registered with CTest one by one.
find_package(GTest REQUIRED)
include(GoogleTest)

# What the ThreadSanitizer build (ZARN_SANITIZE_THREAD, preset tsan) leaves out of the suite, and
# why. This is the one place that says so: everything else runs under it.
# Programs it does not build:
# - error_log_allocation_count, reliability_alloc_tests and tools_for_c_alloc_tests put their own
#   global operator new in place, to count and to fail allocations
#   (tests/support/HeapOperatorNew.cpp). The sanitizer's run-time defines that operator itself,
#   and the program does not link.
set(ZARN_TSAN_PROGRAMS_LEFT_OUT error_log_allocation_count reliability_alloc_tests tools_for_c_alloc_tests)
# Tests it does not run:
# - DemoHeadless.LowMemoryRuns runs the demo host under address-space limits of a few MiB; the
#   sanitizer reserves terabytes of address space for its shadow memory when the program starts.
# - ZARN_ErrorHandlingTest.ASignalInTheMiddleOfAnEntryLosesNoCompleteOneAndMixesNoLine sends
#   SIGABRT to a writing thread wherever it happens to be. The sanitizer takes SIGABRT for a
#   signal the thread raised itself, however it came, and runs the handler at once, even in the
#   middle of its own code for an atomic operation; the log's handler then waits for ever on the
#   sanitizer's lock that the interrupted operation holds.
set(ZARN_TSAN_TESTS_LEFT_OUT
  DemoHeadless.LowMemoryRuns
  ZARN_ErrorHandlingTest.ASignalInTheMiddleOfAnEntryLosesNoCompleteOneAndMixesNoLine)
if(ZARN_SANITIZE_THREAD)
  # CTest reads this file from the top of the build tree, whoever runs it.
  list(JOIN ZARN_TSAN_TESTS_LEFT_OUT "\n  " left_out)
  file(WRITE ${CMAKE_BINARY_DIR}/CTestCustom.cmake
    "# Written by cmake/ZarnTesting.cmake: the tests the ThreadSanitizer build does not run.\n"
    "set(CTEST_CUSTOM_TESTS_IGNORE\n  ${left_out})\n")
endif()

# The installed kit's tests (tests/kit/) run in the plain g++ build alone (the default preset).
# The sanitized builds' libraries need their sanitizer's run-time in every host that loads them,
# and valgrind, which the kit's host runs under, cannot run them; the clang build installs the same
# files by the same rules, and would only repeat the install and the example host's build.
if(NOT ZARN_SANITIZE AND NOT ZARN_SANITIZE_THREAD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(ZARN_KIT_TESTS ON)
else()
  set(ZARN_KIT_TESTS OFF)
endif()

# The example hosts' runs (tests/chost, tests/endtoend) go under valgrind when there is one, no
# sanitizer is built in and g++ built them: valgrind may not read the debug information clang
# writes. Empty otherwise.
find_program(ZARN_VALGRIND valgrind)
set(ZARN_EXAMPLE_HOST_VALGRIND "")
if(ZARN_VALGRIND AND NOT ZARN_SANITIZE AND NOT ZARN_SANITIZE_THREAD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(ZARN_EXAMPLE_HOST_VALGRIND ${ZARN_VALGRIND})
endif()

function(zarn_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  if(ZARN_SANITIZE_THREAD AND name IN_LIST ZARN_TSAN_PROGRAMS_LEFT_OUT)
    # Defined, so that what its folder sets on it still applies, but never built or run.
    add_executable(${name} EXCLUDE_FROM_ALL ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main zarn_build_flags)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main zarn_build_flags)
  # Nothing a test leaves goes into the user's home: the error log and the class registry default
  # to files of the build tree (tests that need their own set them).
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300
    ENVIRONMENT "ZARN_ERROR_LOG=${CMAKE_BINARY_DIR}/test-home/ZARN_ErrorHandling.log;ZARN_REGISTRY=${CMAKE_BINARY_DIR}/test-home/registry.db")
endfunction()
