# Runs an example host once, as a user runs it, with a registry and an error log of its own in a
# fresh folder, and checks what it did:
#   cmake -DPROGRAM=... -DARGS=a|b -DWORK=folder [-DVALGRIND=valgrind] [-DSTATUS=n]
#         [-DEXPECTED=file] [-DSTDERR=regex] [-DSTDOUT_FILE=file] -P RunExampleHost.cmake
# STATUS (0 unless given) is the exit status wanted. EXPECTED: standard output must be that
# file's text, byte for byte. STDERR: standard error must match it; without, it must be empty.
# Under VALGRIND an error or a leak of the host fails the run too. STDOUT_FILE: standard output goes
# to that file instead (/dev/full for a host that cannot write its lines).
string(REPLACE "|" ";" arguments "${ARGS}")
if(NOT DEFINED STATUS)
  set(STATUS 0)
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(ENV{ZARN_REGISTRY} "${WORK}/registry.db")
set(ENV{ZARN_ERROR_LOG} "${WORK}/ZARN_ErrorHandling.log")
set(command ${PROGRAM} ${arguments})
if(VALGRIND)
  set(command ${VALGRIND} --quiet --error-exitcode=99 --leak-check=full
      --errors-for-leak-kinds=definite,indirect --suppressions=${CMAKE_CURRENT_LIST_DIR}/valgrind.supp
      --log-file=${WORK}/valgrind.log ${command})
endif()
if(DEFINED STDOUT_FILE)
  execute_process(COMMAND ${command} WORKING_DIRECTORY "${WORK}" TIMEOUT 120
    RESULT_VARIABLE status OUTPUT_FILE "${STDOUT_FILE}" ERROR_VARIABLE err)
else()
  execute_process(COMMAND ${command} WORKING_DIRECTORY "${WORK}" TIMEOUT 120
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
endif()

set(problems "")
if(NOT status STREQUAL STATUS)
  string(APPEND problems "exit status ${status}, ${STATUS} expected\n")
endif()
if(VALGRIND AND EXISTS "${WORK}/valgrind.log")
  file(READ "${WORK}/valgrind.log" report)
  if(NOT report STREQUAL "")
    string(APPEND problems "valgrind reports:\n${report}\n")
  endif()
endif()
if(DEFINED EXPECTED)
  file(READ "${EXPECTED}" expected)
  if(NOT out STREQUAL expected)
    file(WRITE "${WORK}/stdout" "${out}")
    execute_process(COMMAND diff -u "${EXPECTED}" "${WORK}/stdout" OUTPUT_VARIABLE difference)
    string(APPEND problems "standard output differs from ${EXPECTED} (this run's: ${WORK}/stdout):\n${difference}\n")
  endif()
endif()
if(DEFINED STDERR)
  if(NOT err MATCHES "${STDERR}")
    string(APPEND problems "standard error does not match \"${STDERR}\":\n${err}\n")
  endif()
elseif(NOT err STREQUAL "")
  string(APPEND problems "standard error should be empty:\n${err}\n")
endif()
if(NOT problems STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} ${arguments}:\n${problems}")
endif()
