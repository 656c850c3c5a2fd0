/*
 * Creates a uniquely named directory and deletes it along with the object; a failure to create it
 * leaves _path empty, which tells the destructor that there is nothing to remove.
 */
#include "app/TemporaryDirectory.h"

#include <stdlib.h>

#include <filesystem>

namespace tendwell::app {

TemporaryDirectory::TemporaryDirectory(const std::string& prefix, const std::string& parent) {
    std::error_code error;
    const std::filesystem::path base = parent.empty() ? std::filesystem::temp_directory_path(error)
                                                      : std::filesystem::path(parent);
    if (error) {
        return;
    }
    // mkdtemp needs the six X at the end and overwrites them in place, so pattern holds the real
    // name afterwards.
    std::string pattern = (base / (prefix + "XXXXXX")).string();
    // mkdtemp picks a name nobody else has and creates it for us alone.
    if (::mkdtemp(pattern.data()) != nullptr) {
        _path = pattern + "/";
    }
}

TemporaryDirectory::~TemporaryDirectory() {
    if (!_path.empty()) {
        std::error_code error;
        // The overload with an error code reports a failed removal there instead of throwing out
        // of the destructor.
        std::filesystem::remove_all(_path, error);
    }
}

}  // namespace tendwell::app
