// The entry points only the phone's host activity has: frames into its window
// surface, the app package's assets, and the engine's log in the system log.
// Compiled into the native library only in the phone build.
#if defined(__ANDROID__)

#include <android/asset_manager_jni.h>
#include <android/log.h>
#include <android/native_window_jni.h>
#include <jni.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/HostPixels.h"
#include "app/NativeHost.h"
#include "engine/base/BackgroundWorker.h"
#include "engine/base/Log.h"
#include "engine/platform/AssetSource.h"
#include "engine/platform/AssetSourcePackage.h"

using tendwell::app::NativeHost;

namespace {

// Lines the native entry point writes under "main: ..." keep that tag.
void writeToSystemLog(const std::string& line) {
    constexpr std::string_view kMainPrefix = "main: ";
    if (line.starts_with(kMainPrefix)) {
        __android_log_write(ANDROID_LOG_DEBUG, "main", line.c_str() + kMainPrefix.size());
    } else {
        __android_log_write(ANDROID_LOG_INFO, "tendwell", line.c_str());
    }
}

// Installed once when the library is loaded: standard error goes nowhere on the phone.
[[maybe_unused]] const int g_systemLog = engine::addLogSink(writeToSystemLog);

// A photo is encoded while the game goes on: on the phone no frame waits for
// the worker (the desktop tests wait, so that a run repeats frame for frame).
[[maybe_unused]] const bool g_framesRunAhead = [] {
    engine::BackgroundWorker::instance().setCompletionsWaited(false);
    return true;
}();

}  // namespace

extern "C" {

/// The app package's assets become an asset source, behind the folders given before.
JNIEXPORT jboolean JNICALL Java_org_tendwell_app_HostActivity_nativeUsePackageAssets(
    JNIEnv* env, jclass, jobject assetManager) {
    NativeHost& host = NativeHost::instance();
    if (!host.isOnGameThread("nativeUsePackageAssets") || assetManager == nullptr) {
        return JNI_FALSE;
    }
    // The reference is kept for the rest of the process: the source reads
    // through the manager whenever a file is asked for. One per engine start.
    jobject held = env->NewGlobalRef(assetManager);
    AAssetManager* manager = held != nullptr ? AAssetManager_fromJava(env, held) : nullptr;
    if (manager == nullptr) {
        return JNI_FALSE;
    }
    engine::AssetSources::add(std::make_unique<engine::PackageAssetSource>(manager));
    return JNI_TRUE;
}

/// One frame of `seconds` drawn into the window surface, stretched over it.
JNIEXPORT jboolean JNICALL Java_org_tendwell_app_HostActivity_nativeStepFrameToSurface(
    JNIEnv* env, jclass, jfloat seconds, jobject surface) {
    NativeHost& host = NativeHost::instance();
    if (!host.isOnGameThread("nativeStepFrameToSurface") || surface == nullptr) {
        return JNI_FALSE;
    }
    ANativeWindow* window = ANativeWindow_fromSurface(env, surface);
    if (window == nullptr) {
        return JNI_FALSE;
    }
    ANativeWindow_setBuffersGeometry(window, 0, 0, WINDOW_FORMAT_RGBA_8888);
    ANativeWindow_Buffer buffer;
    bool drawn = false;
    if (ANativeWindow_lock(window, &buffer, nullptr) == 0) {
        tendwell::app::HostPixels pixels;
        pixels.data = static_cast<uint8_t*>(buffer.bits);
        pixels.width = buffer.width;
        pixels.height = buffer.height;
        pixels.rowBytes = static_cast<size_t>(buffer.stride) * 4;
        drawn = host.stepFrame(seconds, pixels);
        ANativeWindow_unlockAndPost(window);
    }
    ANativeWindow_release(window);
    return drawn ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"

#endif
