# Runs zarn-demo --headless --seconds 3 on the system clock with a registry and error log of
# its own (in WORK), and checks its report: the polling period near 50 ms, about twenty
# "VUMeters" reads a second, and a processor time well under the time the run took.
#   cmake -DPROGRAM=... -DMODULE=... -DWORK=<folder> -P SystemClockRun.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{ZARN_ERROR_LOG} ${WORK}/ZARN_ErrorHandling.log)
execute_process(COMMAND ${PROGRAM} --headless --seconds 3 --module ${MODULE} --registry ${WORK}/registry.db
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "zarn-demo: status ${status}\n${out}${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}, expected 0")
endif()

function(take name regex)
  if(NOT out MATCHES "${regex}")
    message(FATAL_ERROR "no match for \"${regex}\" in the report")
  endif()
  set(${name} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
take(reads "group name=VUMeters reads=([0-9]+) ")
take(period "polling group=VUMeters target-ms=50 period-ms=([0-9]+)")
take(cpu "process cpu-ms=([0-9]+) ")
take(wall "wall-ms=([0-9]+)")

# Polling starts half a second after the description is read: 2.5 s of 50 ms ticks, and the
# description's own read. A loaded machine may wake late, never early.
if(reads LESS 40 OR reads GREATER 52)
  message(FATAL_ERROR "${reads} VUMeters reads in 3 s, expected about 51")
endif()
if(period LESS 49 OR period GREATER 65)
  message(FATAL_ERROR "a polling period of ${period} ms, expected about 50")
endif()
if(wall LESS 2900)
  message(FATAL_ERROR "the run took ${wall} ms of the 3000 asked for")
endif()
math(EXPR quarter "${wall} / 4")
if(NOT cpu LESS quarter)
  message(FATAL_ERROR "${cpu} ms of processor time in ${wall} ms: the loop does not sleep between timers")
endif()
