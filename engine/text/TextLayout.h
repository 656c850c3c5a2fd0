#pragma once

#include <string>
#include <vector>

namespace engine {

class Font;

/// Text broken into lines and sized to fit a box.
struct FittedText {
    int pixelSize = 0;  ///< 0: the text does not fit at any readable size
    std::vector<std::string> lines;
};

/// Lays short text (an asset name, a note) out in a box: lines break after
/// a space, '_', '-' or '.', and the size is the largest that fits.
class TextLayout {
public:
    /// `text` in lines no wider than `maxWidth` at `pixelSize`; empty when
    /// one unbreakable piece is wider.
    static std::vector<std::string> wrap(const Font& font, const std::string& text, int pixelSize,
                                         int maxWidth);
    /// The largest size between `smallest` and `largest` at which `text`
    /// wraps into the box (0 when not even the smallest fits).
    static FittedText fit(const Font& font, const std::string& text, int boxWidth, int boxHeight,
                          int smallest, int largest);
};

}  // namespace engine
