#pragma once

#include <string>

namespace engine {

/// Finds font files through the system's font configuration.
class FontLocator {
public:
    /// The file of the best match for `family` (e.g. "sans-serif"), or ""
    /// when the system has no font at all.
    static std::string find(const std::string& family);
};

}  // namespace engine
