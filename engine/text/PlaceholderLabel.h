#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Writes a placeholder picture's name on it, so that a person can tell the
/// stand-ins apart: the asset name without folder and extension, wrapped
/// and sized to fit, drawn only over fully opaque pixels (the picture's
/// shape, and so what a touch hits, stays exactly as it was). Pictures too
/// small to read a name on stay plain.
class PlaceholderLabel {
public:
    /// Off by default: headless runs, and the frames they record, keep plain
    /// placeholders; the desktop program turns labels on.
    static void setEnabled(bool enabled);
    static bool isEnabled();

    /// "clinics/Hand_Viwe.png" -> "Hand_Viwe".
    static std::string textFor(const std::string& assetName);

    /// Labels `pixels` (RGBA, rows from the top, `width` x `height`) when
    /// labels are on and a font is there.
    static void draw(const std::string& assetName, int width, int height,
                     std::vector<uint8_t>& pixels);
};

}  // namespace engine
