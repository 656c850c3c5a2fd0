# Tests of the whole program that need more than a test executable: the host
# bridge inside a real JVM and the window under a virtual X server. Each is
# registered only where its tools exist. Included from app/CMakeLists.txt,
# where the targets they run are defined.

enable_testing()

# A sanitized native library cannot be loaded into a plain JVM.
if(TARGET tendwell_native AND NOT TENDWELL_SANITIZE)
  find_package(Java QUIET COMPONENTS Runtime Development)
  if(Java_JAVAC_EXECUTABLE AND Java_JAVA_EXECUTABLE)
    set(host_source ${CMAKE_SOURCE_DIR}/java/org/tendwell/app/HostActivity.java)
    set(host_classes ${CMAKE_BINARY_DIR}/java-classes)
    set(host_class ${host_classes}/org/tendwell/app/HostActivity.class)
    add_custom_command(OUTPUT ${host_class}
      COMMAND ${Java_JAVAC_EXECUTABLE} -d ${host_classes} ${host_source}
      DEPENDS ${host_source}
      COMMENT "Compiling the Java host activity")
    add_custom_target(tendwell_java_host ALL DEPENDS ${host_class} tendwell_native)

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
