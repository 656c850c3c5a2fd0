#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/HostBridge.h"

namespace engine {

/// One request the game sent to the host, stamped with engine time.
struct HostRequest {
    double time = 0;  ///< engine time of the request, seconds
    std::string className;
    std::string methodName;
};

/// The host of tests and replays: serves every request by remembering it.
class HeadlessHostBridge : public HostBridge {
public:
    using Observer = std::function<void(const HostRequest&)>;

    /// Records the request and tells the observer; always true.
    bool callStaticVoidMethod(const std::string& className, const std::string& methodName) override;

    /// Every request so far, oldest first.
    const std::vector<HostRequest>& requests() const { return _requests; }
    void clear() { _requests.clear(); }
    /// Called with each request as it is recorded; an empty function removes it.
    void setObserver(Observer observer) { _observer = std::move(observer); }

private:
    std::vector<HostRequest> _requests;
    Observer _observer;
};

}  // namespace engine
