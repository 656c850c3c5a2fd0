#pragma once

#include <string>

namespace engine {

/// Saves what the director drew last (its frame target) as a picture file.
class FrameCapture {
public:
    /// Writes the frame target upright, with alpha, as a PNG at `fullPath`
    /// (atomically: a reader never sees half a file). False, with the reason
    /// in `error`, when there is no frame yet or the file cannot be written.
    static bool writePng(const std::string& fullPath, std::string& error);
};

}  // namespace engine
