#pragma once

#include <memory>
#include <string>

namespace engine {

/// The door to the host program's services: static methods of a host class
/// that take and return nothing. Requests are fire-and-forget.
class HostBridge {
public:
    virtual ~HostBridge() = default;
    /// Calls `className.methodName()`; false (and nothing else happens) when
    /// the host does not offer that method.
    virtual bool callStaticVoidMethod(const std::string& className,
                                      const std::string& methodName) = 0;
};

/// The process-wide bridge (a recording headless bridge until a platform installs another).
HostBridge& hostBridge();
void setHostBridge(std::unique_ptr<HostBridge> bridge);

}  // namespace engine
