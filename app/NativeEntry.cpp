// The native side of the host activity: the entry points the Java host calls
// once it has loaded this library. The game's own entry points (surface,
// frames, input, lifecycle) belong to org.tendwell.app.GameNative; all of
// them are called on the host's render thread.

#include <jni.h>

#include <memory>
#include <string>

#include "app/HostPixels.h"
#include "app/NativeHost.h"
#include "core/GameApp.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/JniHostBridge.h"

using tendwell::app::NativeHost;

namespace {

JavaVM* g_vm = nullptr;

/// The host's string, or "" for null.
std::string toString(JNIEnv* env, jstring text) {
    if (text == nullptr) {
        return "";
    }
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (chars == nullptr) {
        return "";
    }
    std::string copy(chars);
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}

NativeHost* hostOnGameThread(const char* entry) {
    NativeHost& host = NativeHost::instance();
    return host.isOnGameThread(entry) ? &host : nullptr;
}

void touch(const char* entry, NativeHost::TouchPhase phase, jint pointerId, jfloat x, jfloat y) {
    if (NativeHost* host = hostOnGameThread(entry)) {
        host->touch(phase, pointerId, x, y);
    }
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    g_vm = vm;
    return JNI_VERSION_1_6;
}

/// The native entry point: requests to the host go through the virtual
/// machine from now on, and a new application object replaces the old one.
/// The calling thread becomes the one the game runs on.
JNIEXPORT void JNICALL Java_org_tendwell_app_HostActivity_nativeInit(JNIEnv*, jclass) {
    // The old session's scenes go while the application they may reach still lives.
    NativeHost::instance().begin();
    engine::setHostBridge(std::make_unique<engine::JniHostBridge>(g_vm));
    tendwellNativeInit();
}

JNIEXPORT jboolean JNICALL
Java_org_tendwell_app_GameNative_nativeSetWritableDirectory(JNIEnv* env, jclass, jstring path) {
    NativeHost* host = hostOnGameThread("nativeSetWritableDirectory");
    return host != nullptr && host->setWritableDirectory(toString(env, path)) ? JNI_TRUE
                                                                              : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_org_tendwell_app_GameNative_nativeAddAssetFolder(JNIEnv* env,
                                                                                 jclass,
                                                                                 jstring path) {
    NativeHost* host = hostOnGameThread("nativeAddAssetFolder");
    return host != nullptr && host->addAssetFolder(toString(env, path)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_tendwell_app_GameNative_nativeSetRandomSeed(JNIEnv*, jclass,
                                                                            jlong seed) {
    if (NativeHost* host = hostOnGameThread("nativeSetRandomSeed")) {
        host->setRandomSeed(static_cast<uint64_t>(seed));
    }
}

JNIEXPORT jboolean JNICALL Java_org_tendwell_app_GameNative_nativeSurfaceCreated(JNIEnv*, jclass,
                                                                                 jint width,
                                                                                 jint height) {
    NativeHost* host = hostOnGameThread("nativeSurfaceCreated");
    return host != nullptr && host->surfaceChanged(width, height) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_org_tendwell_app_GameNative_nativeSurfaceChanged(JNIEnv*, jclass,
                                                                                 jint width,
                                                                                 jint height) {
    NativeHost* host = hostOnGameThread("nativeSurfaceChanged");
    return host != nullptr && host->surfaceChanged(width, height) ? JNI_TRUE : JNI_FALSE;
}

/// One frame drawn into a direct byte buffer of `width` x `height` RGBA
/// pixels, top row first. False, with the buffer untouched, for a buffer
/// that is not direct or too small.
JNIEXPORT jboolean JNICALL Java_org_tendwell_app_GameNative_nativeStepFrame(
    JNIEnv* env, jclass, jfloat seconds, jobject buffer, jint width, jint height) {
    NativeHost* host = hostOnGameThread("nativeStepFrame");
    if (host == nullptr || buffer == nullptr) {
        return JNI_FALSE;
    }
    tendwell::app::HostPixels pixels;
    pixels.data = static_cast<uint8_t*>(env->GetDirectBufferAddress(buffer));
    pixels.width = width;
    pixels.height = height;
    pixels.rowBytes = width > 0 ? static_cast<size_t>(width) * 4 : 0;
    const jlong capacity = env->GetDirectBufferCapacity(buffer);
    if (pixels.data == nullptr || !pixels.isUsable() || capacity < 0 ||
        static_cast<size_t>(capacity) < pixels.byteSize()) {
        engine::log("nativeStepFrame: the buffer cannot hold %d x %d pixels", width, height);
        return JNI_FALSE;
    }
    return host->stepFrame(seconds, pixels) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_tendwell_app_GameNative_nativeTouchDown(JNIEnv*, jclass,
                                                                        jint pointerId, jfloat x,
                                                                        jfloat y) {
    touch("nativeTouchDown", NativeHost::TouchPhase::Down, pointerId, x, y);
}

JNIEXPORT void JNICALL Java_org_tendwell_app_GameNative_nativeTouchMove(JNIEnv*, jclass,
                                                                        jint pointerId, jfloat x,
                                                                        jfloat y) {
    touch("nativeTouchMove", NativeHost::TouchPhase::Move, pointerId, x, y);
}

JNIEXPORT void JNICALL Java_org_tendwell_app_GameNative_nativeTouchUp(JNIEnv*, jclass,
                                                                      jint pointerId, jfloat x,
                                                                      jfloat y) {
    touch("nativeTouchUp", NativeHost::TouchPhase::Up, pointerId, x, y);
}

JNIEXPORT void JNICALL Java_org_tendwell_app_GameNative_nativeTouchCancel(JNIEnv*, jclass,
                                                                          jint pointerId, jfloat x,
                                                                          jfloat y) {
    touch("nativeTouchCancel", NativeHost::TouchPhase::Cancel, pointerId, x, y);
}

JNIEXPORT void JNICALL Java_org_tendwell_app_GameNative_nativeBackKey(JNIEnv*, jclass) {
    if (NativeHost* host = hostOnGameThread("nativeBackKey")) {
        host->backKey();
    }
}

JNIEXPORT void JNICALL Java_org_tendwell_app_GameNative_nativePause(JNIEnv*, jclass) {
    if (NativeHost* host = hostOnGameThread("nativePause")) {
        host->pause();
    }
}

JNIEXPORT void JNICALL Java_org_tendwell_app_GameNative_nativeResume(JNIEnv*, jclass) {
    if (NativeHost* host = hostOnGameThread("nativeResume")) {
        host->resume();
    }
}

JNIEXPORT void JNICALL Java_org_tendwell_app_GameNative_nativeLowMemory(JNIEnv*, jclass) {
    if (NativeHost* host = hostOnGameThread("nativeLowMemory")) {
        host->lowMemory();
    }
}

/// A check for the host side: sends the four requests the game makes, one
/// the host class lacks, one to a class that does not exist and one that
/// throws, and answers which the bridge could deliver ("name=1 name=0 ...").
JNIEXPORT jstring JNICALL Java_org_tendwell_app_HostActivity_nativeIssueTestRequests(JNIEnv* env,
                                                                                     jclass) {
    const char* host = GameApp::kHostActivityClass;
    struct Request {
        const char* label;
        const char* className;
        const char* method;
    };
    const Request requests[] = {
        {"showFullAd", host, "showFullAd"},
        {"ShowShareDailog", host, "ShowShareDailog"},
        {"SaveImageToAlbum", host, "SaveImageToAlbum"},
        {"showExitDialog", host, "showExitDialog"},
        {"noSuchMethod", host, "noSuchMethod"},
        {"noSuchClass", "org/tendwell/app/NoSuchHost", "showFullAd"},
        // Last, so that no later lookup can hide an exception left pending.
        {"throwingRequest", host, "throwingRequest"},
    };
    std::string answer =
        engine::Application::getInstance() != nullptr ? "application=1" : "application=0";
    for (const Request& request : requests) {
        const bool delivered =
            engine::hostBridge().callStaticVoidMethod(request.className, request.method);
        answer += std::string(" ") + request.label + "=" + (delivered ? "1" : "0");
    }
    return env->NewStringUTF(answer.c_str());
}

}  // extern "C"
