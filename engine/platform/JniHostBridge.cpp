// Compiled into the engine only where the JDK's jni.h was found (the build
// then defines TENDWELL_HAS_JNI for this file); elsewhere it is empty.
#if defined(TENDWELL_HAS_JNI)

#include "engine/platform/JniHostBridge.h"

namespace engine {
namespace {

constexpr const char* kVoidSignature = "()V";

// A failed lookup or call leaves an exception pending; the next JNI call
// would be undefined behaviour, and Java would throw it at the caller.
bool clearPendingException(JNIEnv* env) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionClear();
    return true;
}

}  // namespace

JniHostBridge::JniHostBridge(JavaVM* vm) : _vm(vm) {}

JNIEnv* JniHostBridge::environment() const {
    if (_vm == nullptr) {
        return nullptr;
    }
    void* env = nullptr;
    const jint state = _vm->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    if (state == JNI_EDETACHED && _vm->AttachCurrentThread(&env, nullptr) == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    return nullptr;
}

bool JniHostBridge::callStaticVoidMethod(const std::string& className,
                                         const std::string& methodName) {
    JNIEnv* env = environment();
    if (env == nullptr) {
        return false;
    }
    jclass hostClass = env->FindClass(className.c_str());
    if (hostClass == nullptr) {
        clearPendingException(env);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(hostClass, methodName.c_str(), kVoidSignature);
    if (method == nullptr) {
        clearPendingException(env);
        env->DeleteLocalRef(hostClass);
        return false;
    }
    env->CallStaticVoidMethod(hostClass, method);
    // A host that fails inside its method loses the request, nothing more.
    clearPendingException(env);
    env->DeleteLocalRef(hostClass);
    return true;
}

}  // namespace engine

#endif  // TENDWELL_HAS_JNI
