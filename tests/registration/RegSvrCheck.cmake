# Runs zarn-regsvr once with a registry of its own (WORK/registry.db) and checks its exit status
# and what it printed. ARGS: its arguments; the word UNWRITABLE among them puts a folder at the
# registry's place, so that no registry step can open it.
#   cmake -DTOOL=... -DARGS=... -DSTATUS=... -DOUTPUT=<regex> -DWORK=<folder> -P RegSvrCheck.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(registry ${WORK}/registry.db)
list(FIND ARGS UNWRITABLE unwritable)
if(NOT unwritable EQUAL -1)
  list(REMOVE_AT ARGS ${unwritable})
  file(MAKE_DIRECTORY ${registry})
endif()
set(ENV{ZARN_ERROR_LOG} ${WORK}/ZARN_ErrorHandling.log)
execute_process(COMMAND ${TOOL} --registry ${registry} ${ARGS}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(printed "${out}${err}")
string(STRIP "${printed}" printed)
message(STATUS "zarn-regsvr ${ARGS}: status ${status}\n${printed}")
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}")
endif()
if(NOT printed MATCHES "${OUTPUT}")
  message(FATAL_ERROR "the output does not match \"${OUTPUT}\"")
endif()
