#include "engine/platform/HostBridge.h"

#include "engine/platform/HeadlessHostBridge.h"

namespace engine {
namespace {

std::unique_ptr<HostBridge>& installedBridge() {
    static std::unique_ptr<HostBridge> bridge;
    return bridge;
}

}  // namespace

HostBridge& hostBridge() {
    std::unique_ptr<HostBridge>& bridge = installedBridge();
    // Until a platform installs its own, requests are recorded and go nowhere.
    if (!bridge) {
        bridge = std::make_unique<HeadlessHostBridge>();
    }
    return *bridge;
}

void setHostBridge(std::unique_ptr<HostBridge> bridge) {
    installedBridge() = std::move(bridge);
}

}  // namespace engine
