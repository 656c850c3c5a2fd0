# Runs `tendwell play --script` on a virtual X server and checks that the
# scripted click reached the game (its log file says so, the terminal stays
# quiet) and that the screenshot is a readable picture. Called by CTest with
# TENDWELL, XVFB_RUN, DATA_DIR and WORK_DIR.

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

# A window of half the design size: the click must survive the scaling from
# design units to window pixels and back. The dummy audio driver stands in
# for a sound card, so the real mixer path runs too.
# The X and D-Bus client libraries keep allocations until exit, which a
# sanitized build would report as leaks of ours.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
          ${XVFB_RUN} -a -s "-screen 0 800x600x24"
          ${TENDWELL} play --size 384x512 --script ${DATA_DIR}/click.script
          --shots ${WORK_DIR}/shots --writable ${WORK_DIR}/writable
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output
  TIMEOUT 45)
message("${output}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tendwell play --script ended with ${status}")
endif()
# The game's own log lines go to the log file; the terminal stays quiet.
file(READ ${WORK_DIR}/writable/tendwell.log log)
if(NOT log MATCHES "Vec2\\(200\\.00,400\\.00\\)")
  message(FATAL_ERROR "the scripted click did not reach the title scene")
endif()
if(output MATCHES "Vec2|settings file|select ")
  message(FATAL_ERROR "the game's log reached the terminal")
endif()

execute_process(
  COMMAND ${TENDWELL} check-assets ${WORK_DIR}/shots --catalog ${DATA_DIR}/shots.catalog
  RESULT_VARIABLE status
  OUTPUT_VARIABLE report
  ERROR_VARIABLE report)
message("${report}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the screenshot is not a readable picture")
endif()
