// The native side of the host activity: the entry points the Java host calls
// once it has loaded this library.

#include <jni.h>

#include <memory>
#include <string>

#include "core/GameApp.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/JniHostBridge.h"

namespace {
JavaVM* g_vm = nullptr;
}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    g_vm = vm;
    return JNI_VERSION_1_6;
}

/// The native entry point: requests to the host go through the virtual
/// machine from now on, and a new application object replaces the old one.
JNIEXPORT void JNICALL Java_org_tendwell_app_HostActivity_nativeInit(JNIEnv*, jclass) {
    engine::setHostBridge(std::make_unique<engine::JniHostBridge>(g_vm));
    tendwellNativeInit();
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
