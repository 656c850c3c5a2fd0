# Runs one replay script headless and checks its trace against an expectation
# file. Called as
#   cmake -DTENDWELL=<program> -DSCRIPT=<x.replay> -DEXPECT=<x.expect>
#         -DTRACE=<trace to write> -P CheckTrace.cmake
# Expectation lines are trace events without their time stamp, matched in
# order by prefix; "count N TEXT" asks for exactly N events starting with TEXT.
# A script line "# replay-args: ..." adds program arguments (e.g. the start
# switch); shots go next to the trace.

foreach(var TENDWELL SCRIPT EXPECT TRACE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckTrace.cmake needs -D${var}=...")
  endif()
endforeach()

set(extra_args "")
file(STRINGS ${SCRIPT} arg_lines REGEX "^# replay-args: ")
foreach(arg_line IN LISTS arg_lines)
  string(REGEX REPLACE "^# replay-args: " "" arg_text "${arg_line}")
  separate_arguments(more UNIX_COMMAND "${arg_text}")
  list(APPEND extra_args ${more})
endforeach()

execute_process(
  COMMAND ${TENDWELL} replay ${SCRIPT} --trace ${TRACE} --shots ${TRACE}.shots ${extra_args}
  RESULT_VARIABLE status
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the replay failed (${status}): ${errors}")
endif()

file(STRINGS ${TRACE} trace_lines)
set(events "")
foreach(line IN LISTS trace_lines)
  # "12.345 scene Main_Screen" -> "scene Main_Screen"
  string(REGEX REPLACE "^[0-9]+\\.[0-9]+ " "" event "${line}")
  list(APPEND events "${event}")
endforeach()
list(LENGTH events event_count)

file(STRINGS ${EXPECT} expect_lines)
set(position 0)
set(failures "")
foreach(expected IN LISTS expect_lines)
  string(STRIP "${expected}" expected)
  if(expected STREQUAL "" OR expected MATCHES "^#")
    continue()
  endif()

  if(expected MATCHES "^count ([0-9]+) (.*)$")
    set(wanted ${CMAKE_MATCH_1})
    set(prefix "${CMAKE_MATCH_2}")
    string(LENGTH "${prefix}" prefix_length)
    set(found 0)
    foreach(event IN LISTS events)
      string(SUBSTRING "${event}" 0 ${prefix_length} head)
      if(head STREQUAL prefix)
        math(EXPR found "${found} + 1")
      endif()
    endforeach()
    if(NOT found EQUAL wanted)
      list(APPEND failures "expected ${wanted} events \"${prefix}\", found ${found}")
    endif()
    continue()
  endif()

  string(LENGTH "${expected}" expected_length)
  set(matched FALSE)
  while(position LESS event_count)
    list(GET events ${position} event)
    math(EXPR position "${position} + 1")
    string(SUBSTRING "${event}" 0 ${expected_length} head)
    if(head STREQUAL expected)
      set(matched TRUE)
      break()
    endif()
  endwhile()
  if(NOT matched)
    list(APPEND failures "missing, or out of order: \"${expected}\"")
    break()
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " report)
  message(FATAL_ERROR "${SCRIPT}: the trace ${TRACE} does not match ${EXPECT}:\n  ${report}")
endif()
message(STATUS "${SCRIPT}: trace matches")
