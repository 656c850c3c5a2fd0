#pragma once

#include <jni.h>

#include <string>

#include "engine/platform/HostBridge.h"

namespace engine {

/// The host activity's services through the Java native interface: each
/// request calls the static method `methodName` with signature "()V" of the
/// class `className` ("org/example/HostActivity"). A class or method the
/// host lacks leaves nothing behind (the lookup's exception is cleared); an
/// exception thrown by the method is cleared as well.
/// Built only where the JDK's jni.h is found.
class JniHostBridge : public HostBridge {
public:
    /// `vm` is the virtual machine the library was loaded into; it outlives the bridge.
    explicit JniHostBridge(JavaVM* vm);

    bool callStaticVoidMethod(const std::string& className, const std::string& methodName) override;

private:
    /// The calling thread's environment, attaching the thread when needed.
    JNIEnv* environment() const;

    JavaVM* _vm;
};

}  // namespace engine
