# The phone build finds the libraries the engine links (SDL2, SDL2_mixer,
# pixman, libspng, simdjson, pugixml) built for its ABI and installed under
# TENDWELL_ANDROID_DEPS/<ABI>, with their pkg-config files in lib/pkgconfig
# (pugixml's CMake package files under lib/cmake). zlib comes with the NDK.

set(TENDWELL_ANDROID_DEPS "$ENV{TENDWELL_ANDROID_DEPS}" CACHE PATH
    "Where the engine's libraries are installed for each phone ABI")
set(tendwell_deps_prefix "${TENDWELL_ANDROID_DEPS}/${ANDROID_ABI}")
if(TENDWELL_ANDROID_DEPS STREQUAL "" OR NOT IS_DIRECTORY "${tendwell_deps_prefix}")
  message(FATAL_ERROR
    "The phone build needs the engine's libraries built for ${ANDROID_ABI}: set "
    "TENDWELL_ANDROID_DEPS to a directory holding ${ANDROID_ABI}/ (see the README).")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${tendwell_deps_prefix}")
list(APPEND CMAKE_PREFIX_PATH "${tendwell_deps_prefix}")
# Only the phone's libraries: never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} "${tendwell_deps_prefix}/lib/pkgconfig:${tendwell_deps_prefix}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
