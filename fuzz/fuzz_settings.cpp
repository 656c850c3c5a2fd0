// Feeds arbitrary bytes to the settings store as its file, then saves what
// it read and reads that back: the values must survive unchanged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace {

/// A directory of our own, removed when the fuzzer exits.
struct ScratchDirectory {
    std::string path;
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

std::string scratchFile() {
    // Every save syncs to disk; in memory (where there is /dev/shm) that costs nothing.
    std::string base = "/tmp";
    if (const char* temporary = std::getenv("TMPDIR"))
        base = temporary;
    else if (::access("/dev/shm", W_OK) == 0)
        base = "/dev/shm";
    std::string directory = base + "/tendwell-fuzz-settings-XXXXXX";
    if (::mkdtemp(directory.data()) == nullptr)
        std::abort();
    static const ScratchDirectory scratch{directory};
    return scratch.path + "/UserDefault.xml";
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
