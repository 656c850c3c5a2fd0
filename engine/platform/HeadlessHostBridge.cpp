#include "engine/platform/HeadlessHostBridge.h"

#include "engine/base/Clock.h"

namespace engine {

bool HeadlessHostBridge::callStaticVoidMethod(const std::string& className,
                                              const std::string& methodName) {
    _requests.push_back(HostRequest{engineTime(), className, methodName});
    if (_observer) {
        // A copy: the observer may clear the list.
        const HostRequest request = _requests.back();
        _observer(request);
    }
    return true;
}

}  // namespace engine
