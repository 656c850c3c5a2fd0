# Installs the program into a scratch root, the way a package would, and
# checks that the files are in place and that the installed program finds its
# catalog there; then builds the Debian package and looks inside it.
# Called by CTest with BUILD_DIR, WORK_DIR and TENDWELL_DPKG_DEB ("" without it).

file(REMOVE_RECURSE ${WORK_DIR})
set(root ${WORK_DIR}/root)

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${root}/usr
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed with ${status}")
endif()

function(expect_installed root)
  foreach(file bin/tendwell share/tendwell/catalog.txt share/applications/tendwell.desktop
               share/icons/hicolor/scalable/apps/tendwell.svg)
    if(NOT EXISTS ${root}/usr/${file})
      message(FATAL_ERROR "${file} is not installed under ${root}/usr")
    endif()
  endforeach()
  file(READ ${root}/usr/share/applications/tendwell.desktop entry)
  if(NOT entry MATCHES "\nExec=tendwell play\n" OR NOT entry MATCHES "\nIcon=tendwell\n")
    message(FATAL_ERROR "the desktop entry does not start the program with its icon")
  endif()
endfunction()
expect_installed(${root})

# The installed program answers to --version.
execute_process(COMMAND ${root}/usr/bin/tendwell --version
                OUTPUT_VARIABLE version RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT version MATCHES "^tendwell [0-9]+\\.[0-9]+\\.[0-9]+\n$")
  message(FATAL_ERROR "tendwell --version said \"${version}\" (${status})")
endif()
# The installed catalog, not the source tree's, is the one read: a line only
# the installed copy has shows up as missing from an empty pack.
file(APPEND ${root}/usr/share/tendwell/catalog.txt "picture Installed_Only.png 10x10\n")
file(MAKE_DIRECTORY ${WORK_DIR}/emptypack)
execute_process(COMMAND ${root}/usr/bin/tendwell check-assets ${WORK_DIR}/emptypack
                OUTPUT_VARIABLE report ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 1 OR NOT report MATCHES "Installed_Only\\.png")
  message(FATAL_ERROR "the installed program did not check against its catalog:\n${report}${errors}")
endif()

if(TENDWELL_DPKG_DEB)
  execute_process(COMMAND cpack -G DEB -B ${WORK_DIR}/package
                  WORKING_DIRECTORY ${BUILD_DIR} RESULT_VARIABLE status
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  file(GLOB packages ${WORK_DIR}/package/tendwell_*.deb)
  if(NOT status EQUAL 0 OR NOT packages)
    message(FATAL_ERROR "cpack made no Debian package:\n${output}")
  endif()
  list(GET packages 0 package)
  execute_process(COMMAND ${TENDWELL_DPKG_DEB} -x ${package} ${WORK_DIR}/unpacked
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb cannot unpack ${package}")
  endif()
  expect_installed(${WORK_DIR}/unpacked)
  execute_process(COMMAND ${TENDWELL_DPKG_DEB} -f ${package} Depends OUTPUT_VARIABLE depends)
  if(NOT depends MATCHES "libsdl2" OR NOT depends MATCHES "fonts-dejavu-core")
    message(FATAL_ERROR "the package does not depend on its libraries: ${depends}")
  endif()
endif()
