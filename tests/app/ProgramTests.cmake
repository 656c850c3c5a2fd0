# Tests of the whole program that need more than a test executable: the host
# bridge inside a real JVM and the window under a virtual X server. Each is
# registered only where its tools exist. Included from app/CMakeLists.txt,
# where the targets they run are defined.

enable_testing()

# A sanitized native library cannot be loaded into a plain JVM.
if(TARGET tendwell_native AND NOT TENDWELL_SANITIZE)
  find_package(Java QUIET COMPONENTS Runtime Development)
  if(Java_JAVAC_EXECUTABLE AND Java_JAVA_EXECUTABLE)
    file(GLOB host_sources CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/java/common/org/tendwell/app/*.java
      ${CMAKE_SOURCE_DIR}/java/desktop/org/tendwell/app/*.java)
    set(host_classes ${CMAKE_BINARY_DIR}/java-classes)
    set(host_stamp ${host_classes}/.compiled)
    add_custom_command(OUTPUT ${host_stamp}
      COMMAND ${Java_JAVAC_EXECUTABLE} -Xlint:all -Werror -d ${host_classes} ${host_sources}
      COMMAND ${CMAKE_COMMAND} -E touch ${host_stamp}
      DEPENDS ${host_sources}
      COMMENT "Compiling the Java hosts")
    add_custom_target(tendwell_java_host ALL DEPENDS ${host_stamp} tendwell_native)

    # Every request the game makes arrives; a method or class the host lacks
    # is reported undelivered without a crash, and an exception thrown by the
    # host does not escape (or "delivered:" would never be printed). The JVM
    # checks every JNI call, warning of one made with an exception pending.
    add_test(NAME app_jvm_host_bridge
      COMMAND ${Java_JAVA_EXECUTABLE} -Xcheck:jni
              -Djava.library.path=$<TARGET_FILE_DIR:tendwell_native>
              -cp ${host_classes} org.tendwell.app.HostActivity)
    set_tests_properties(app_jvm_host_bridge PROPERTIES
      TIMEOUT 60
      PASS_REGULAR_EXPRESSION
        "delivered: application=1 showFullAd=1 ShowShareDailog=1 SaveImageToAlbum=1 showExitDialog=1 noSuchMethod=0 noSuchClass=0 throwingRequest=1\narrived: showFullAd,ShowShareDailog,SaveImageToAlbum,showExitDialog,throwingRequest\n"
      FAIL_REGULAR_EXPRESSION "WARNING|Exception|Error")

    # The desktop host drives whole runs through the native entry points and
    # must end on the headless replay's frame (OPTIONS: more options of the
    # host; EXPECT: lines its output must hold; both passed joined by '|').
    function(tendwell_jvm_host_test name script)
      cmake_parse_arguments(PARSE_ARGV 2 run "" "" "OPTIONS;EXPECT")
      string(JOIN "|" options ${run_OPTIONS})
      string(JOIN "|" expect ${run_EXPECT})
      add_test(NAME app_jvm_host_${name}
        COMMAND ${CMAKE_COMMAND}
                -DTENDWELL=$<TARGET_FILE:tendwell>
                -DJAVA=${Java_JAVA_EXECUTABLE}
                -DLIBRARY_DIR=$<TARGET_FILE_DIR:tendwell_native>
                -DCLASSES=${host_classes}
                -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/replays/${script}.replay
                -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/jvm-host-${name}
                "-DHOST_OPTIONS=${options}" "-DEXPECT_LINES=${expect}"
                -P ${CMAKE_SOURCE_DIR}/tests/app/jvm/RunDesktopHost.cmake)
      set_tests_properties(app_jvm_host_${name} PROPERTIES TIMEOUT 240)
    endfunction()
    tendwell_jvm_host_test(menus_walk menus_walk)
    tendwell_jvm_host_test(hand_treatment hand_treatment)
    # The pause falls inside the patient selection's entrance: its frames
    # must stand still, the next one after the resume must move, and the run
    # must still end on the frame of a run never paused. The low-memory call
    # drops pictures that later scenes load again; a call from a thread other
    # than the render thread is refused.
    tendwell_jvm_host_test(pause_resume menus_walk
      OPTIONS --pause-at 100 --pause-frames 120 --low-memory-at 200 --foreign-thread-check
      EXPECT "paused at frame 100: still for 120 frames"
             "resumed: the frame moved 1 frame(s) after the resume"
             "low memory at frame 200"
             "nativeBackKey refused: not on the render thread"
             "foreign thread: refused")
  endif()
endif()

find_program(TENDWELL_XVFB_RUN xvfb-run)
if(TENDWELL_XVFB_RUN)
  add_test(NAME app_window_under_xvfb
    COMMAND ${CMAKE_COMMAND}
            -DTENDWELL=$<TARGET_FILE:tendwell>
            -DXVFB_RUN=${TENDWELL_XVFB_RUN}
            -DDATA_DIR=${CMAKE_SOURCE_DIR}/tests/app/window
            -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/window-under-xvfb
            -P ${CMAKE_SOURCE_DIR}/tests/app/window/RunUnderXvfb.cmake)
  set_tests_properties(app_window_under_xvfb PROPERTIES TIMEOUT 60)
endif()

# The install step and the Debian package put the program's files in place.
find_program(TENDWELL_DPKG_DEB dpkg-deb)
if(NOT TENDWELL_DPKG_DEB)
  set(TENDWELL_DPKG_DEB "")
endif()
add_test(NAME app_install_into_scratch_root
  COMMAND ${CMAKE_COMMAND}
          -DBUILD_DIR=${CMAKE_BINARY_DIR}
          -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/install-test
          -DTENDWELL_DPKG_DEB=${TENDWELL_DPKG_DEB}
          -P ${CMAKE_SOURCE_DIR}/tests/app/InstallIntoScratchRoot.cmake)
set_tests_properties(app_install_into_scratch_root PROPERTIES TIMEOUT 120)
