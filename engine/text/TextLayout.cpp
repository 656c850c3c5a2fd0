/*
 * Splits text into pieces at break characters, packs them greedily into lines and searches for the
 * largest pixel size whose lines fit a box. TextLayout::fit calls wrap once for each size it
 * tries, and wrap takes its widths from the font. An empty result from wrap, whether from a piece
 * that is too wide or from blank text, makes fit reject that size.
 */
#include "engine/text/TextLayout.h"

#include "engine/text/Font.h"

namespace engine {
namespace {

// All four are ASCII, and no byte of a multi-byte UTF-8 character has such a value, so a split
// never cuts a character in two.
bool breaksAfter(char c) {
    return c == ' ' || c == '_' || c == '-' || c == '.';
}

/// The pieces between break opportunities, each keeping its break character.
std::vector<std::string> pieces(const std::string& text) {
    std::vector<std::string> result;
    std::string piece;
    for (char c : text) {
        piece += c;
        if (breaksAfter(c)) {
            result.push_back(piece);
            piece.clear();
        }
    }
    if (!piece.empty()) {
        result.push_back(piece);
    }
    return result;
}

std::string withoutTrailingSpace(std::string line) {
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line;
}

}  // namespace

std::vector<std::string> TextLayout::wrap(const Font& font, const std::string& text, int pixelSize,
                                          int maxWidth) {
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& piece : pieces(text)) {
        const std::string longer = line + piece;
        // Trailing spaces do not count towards the width, but a trailing '_', '-' or '.' does,
        // because it stays visible.
        if (font.measure(withoutTrailingSpace(longer), pixelSize) <= maxWidth) {
            line = longer;
            continue;
        }
        if (font.measure(withoutTrailingSpace(piece), pixelSize) > maxWidth) {
            return {};
        }
        if (!line.empty()) {
            lines.push_back(withoutTrailingSpace(line));
        }
        line = piece;
    }
    if (!withoutTrailingSpace(line).empty()) {
        lines.push_back(withoutTrailingSpace(line));
    }
    return lines;
}

FittedText TextLayout::fit(const Font& font, const std::string& text, int boxWidth, int boxHeight,
                           int smallest, int largest) {
    const auto wrapsAt = [&](int size, std::vector<std::string>& lines) {
        lines = wrap(font, text, size, boxWidth);
        return !lines.empty() &&
               font.lineHeight(size) * static_cast<int>(lines.size()) <= boxHeight;
    };
    // Larger text takes more room, so the sizes that fit run from the smallest
    // up to some limit: halving finds it in a few layouts.
    std::vector<std::string> lines;
    if (smallest <= 0 || largest < smallest || !wrapsAt(smallest, lines)) {
        return FittedText{};
    }
    FittedText best{smallest, lines};
    // With sizes 9 to 36, 9 is tried first and then 23; if 23 fits, the search goes on in 24 to
    // 36, otherwise in 10 to 22.
    int low = smallest + 1;
    int high = largest;
    while (low <= high) {
        const int middle = (low + high) / 2;
        if (wrapsAt(middle, lines)) {
            best = FittedText{middle, lines};
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return best;
}

}  // namespace engine
