// Feeds arbitrary bytes to the settings store as its file, then saves what
// it read and reads that back: the values must survive unchanged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace {

std::string scratchFile() {
    std::string directory = "/tmp/tendwell-fuzz-settings-XXXXXX";
    if (const char* base = std::getenv("TMPDIR"))
        directory = std::string(base) + "/tendwell-fuzz-settings-XXXXXX";
    if (::mkdtemp(directory.data()) == nullptr)
        std::abort();
    return directory + "/UserDefault.xml";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    static const std::string path = scratchFile();
    if (!engine::FileUtils::writeFileAtomically(path, data, size))
        std::abort();
    engine::UserDefault store;
    store.setFilePath(path);
    // Keys the game and the host use, in every type.
    const std::string before = store.getStringForKey("AdScaleRatio", "-") + "|" +
                               std::to_string(store.getFloatForKey("AdScaleRatio", -1)) + "|" +
                               std::to_string(store.getIntegerForKey("x", -1));
    if (!store.flush())
        std::abort();
    store.reload();
    const std::string after = store.getStringForKey("AdScaleRatio", "-") + "|" +
                              std::to_string(store.getFloatForKey("AdScaleRatio", -1)) + "|" +
                              std::to_string(store.getIntegerForKey("x", -1));
    if (before != after || !store.getLoadProblem().empty())
        __builtin_trap();
    return 0;
}
