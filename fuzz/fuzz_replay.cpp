// Feeds arbitrary bytes to the replay script reader and checks what it
// accepts: each command stays within the limits the runner relies on.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/ReplayScript.h"
#include "engine/platform/FileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Kind = tendwell::app::ScriptCommand::Kind;
    tendwell::app::ReplayScript script;
    std::string error;
    if (!script.parse(std::string(reinterpret_cast<const char*>(data), size), error))
        return 0;
    for (const tendwell::app::ScriptCommand& command : script.getCommands()) {
        const bool finite = std::isfinite(command.point.x) && std::isfinite(command.point.y) &&
                            std::isfinite(command.to.x) && std::isfinite(command.to.y);
        const bool timed = command.seconds >= 0 && command.seconds <= 86400;
        const bool steps = command.kind != Kind::Drag || command.steps >= 1;
        const bool named =
            command.kind != Kind::Shot || engine::FileUtils::isSafeRelativeName(command.name);
        if (!finite || !timed || !steps || !named)
            __builtin_trap();
    }
    return 0;
}
