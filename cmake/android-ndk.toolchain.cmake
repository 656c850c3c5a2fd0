# Cross-compiles the native library for the phone with the platform's NDK.
# ANDROID_NDK_HOME (or ANDROID_NDK_ROOT) names the NDK's directory; the
# presets set ANDROID_ABI (arm64-v8a or x86_64) and ANDROID_PLATFORM.

if(NOT DEFINED ANDROID_ABI)
  set(ANDROID_ABI arm64-v8a)
endif()
if(NOT ANDROID_ABI MATCHES "^(arm64-v8a|x86_64)$")
  message(FATAL_ERROR "ANDROID_ABI ${ANDROID_ABI}: the phone build is for arm64-v8a and x86_64")
endif()
if(NOT DEFINED ANDROID_PLATFORM)
  set(ANDROID_PLATFORM android-24)
endif()

set(tendwell_ndk "$ENV{ANDROID_NDK_HOME}")
if(tendwell_ndk STREQUAL "")
  set(tendwell_ndk "$ENV{ANDROID_NDK_ROOT}")
endif()
if(NOT EXISTS "${tendwell_ndk}/build/cmake/android.toolchain.cmake")
  message(FATAL_ERROR
    "The phone build needs the NDK: set ANDROID_NDK_HOME to the NDK's directory "
    "(the one holding build/cmake/android.toolchain.cmake).")
endif()
include("${tendwell_ndk}/build/cmake/android.toolchain.cmake")
