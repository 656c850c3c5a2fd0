# Plays a replay script twice: headless (`tendwell replay`, with a picture of
# the last frame) and in the desktop JVM host through the native entry
# points, which must end on the same frame. Called by CTest with TENDWELL,
# JAVA, LIBRARY_DIR, CLASSES, SCRIPT and WORK_DIR; HOST_OPTIONS adds options
# of the JVM host and EXPECT_LINES lines its output must hold (each list
# joined by '|').

string(REPLACE "|" ";" HOST_OPTIONS "${HOST_OPTIONS}")
string(REPLACE "|" ";" EXPECT_LINES "${EXPECT_LINES}")

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

# The same script with a picture of the frame it ends on.
file(READ ${SCRIPT} script_text)
file(WRITE ${WORK_DIR}/headless.replay "${script_text}\nshot last.png\n")
execute_process(
  COMMAND ${TENDWELL} replay ${WORK_DIR}/headless.replay --seed 1
          --shots ${WORK_DIR}/shots --trace ${WORK_DIR}/headless.trace
          --writable ${WORK_DIR}/headless-writable
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output
  TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the headless replay ended with ${status}:\n${output}")
endif()

# -Xcheck:jni warns of every JNI call made wrongly (an exception pending, a
# bad reference).
execute_process(
  COMMAND ${JAVA} -Xcheck:jni -Djava.awt.headless=true -Djava.library.path=${LIBRARY_DIR}
          -cp ${CLASSES} org.tendwell.app.DesktopHost
          --script ${SCRIPT} --seed 1 --expect ${WORK_DIR}/shots/last.png
          --writable ${WORK_DIR}/host-writable ${HOST_OPTIONS}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output
  TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the JVM host ended with ${status}:\n${output}")
endif()
if(output MATCHES "WARNING|Exception")
  message(FATAL_ERROR "the JVM reported a fault:\n${output}")
endif()
foreach(line "last frame identical to the headless replay's" ${EXPECT_LINES})
  string(FIND "${output}" "${line}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the JVM host did not say \"${line}\":\n${output}")
  endif()
endforeach()
