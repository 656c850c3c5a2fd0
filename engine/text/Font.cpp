/*
 * Measures lines of text and draws them into a coverage map with FreeType. Measuring and drawing
 * first set the pixel size on the font's single face, then decode the text and load one glyph
 * after another. Even the const methods change that face, so calls on one Font must not overlap.
 * FreeType gives these metrics and advances in 64ths of a pixel, and sizes are rounded up to whole
 * pixels.
 */
#include "engine/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/text/FontLocator.h"

namespace engine {
namespace {

/// The code points of UTF-8 `text`; a malformed byte stands for itself.
std::vector<uint32_t> codePoints(const std::string& text) {
    std::vector<uint32_t> points;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
        if (i + extra >= text.size()) {
            extra = 0;  // cut short: the byte stands alone
        }
        // The mask keeps the payload of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
        // bytes to follow. For C3 A9, 0xC3 gives 3, and 3 shifted by 6 with 0x29 added is 0xE9.
        uint32_t point = extra == 0 ? byte : byte & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        points.push_back(point);
        i += 1 + extra;
    }
    return points;
}

}  // namespace

struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The size the face is set to now; 0 until setSize first succeeds.
    mutable int size = 0;

    // The face belongs to the library, so it goes first. Either may be null when open gave up
    // halfway.
    ~Face() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
};

std::unique_ptr<Font> Font::open(const std::string& path) {
    auto face = std::make_unique<Face>();
    if (FT_Init_FreeType(&face->library) != 0 ||
        FT_New_Face(face->library, path.c_str(), 0, &face->face) != 0) {
        return nullptr;
    }
    return std::unique_ptr<Font>(new Font(std::move(face)));
}

Font* Font::sans() {
    // Runs once; a failure is kept as well, so a missing font is logged once and later calls
    // return null.
    static const std::unique_ptr<Font> font = [] {
        const std::string path = FontLocator::find("sans-serif");
        std::unique_ptr<Font> opened = path.empty() ? nullptr : Font::open(path);
        if (!opened) {
            logWarning("no sans-serif font found (%s); pictures stay without names",
                       path.empty() ? "the font configuration has none" : path.c_str());
        }
        return opened;
    }();
    return font.get();
}

Font::Font(std::unique_ptr<Face> face) : _face(std::move(face)) {}

// Defaulted here because deleting the Face needs its full definition.
Font::~Font() = default;

bool Font::setSize(int pixelSize) const {
    if (pixelSize <= 0) {
        return false;
    }
    if (_face->size != pixelSize) {
        if (FT_Set_Pixel_Sizes(_face->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
            return false;
        }
        _face->size = pixelSize;
    }
    return true;
}

int Font::lineHeight(int pixelSize) const {
    if (!setSize(pixelSize)) {
        return 0;
    }
    const FT_Size_Metrics& metrics = _face->face->size->metrics;
    // The descender is negative below the baseline, so subtracting adds it. 1000 and -250 make
    // 1250 units, or 19.5 pixels, rounded up to 20.
    return static_cast<int>((metrics.ascender - metrics.descender + 63) >> 6);
}

int Font::measure(const std::string& text, int pixelSize) const {
    if (!setSize(pixelSize)) {
        return 0;
    }
    long width = 0;
    for (uint32_t point : codePoints(text)) {
        if (FT_Load_Char(_face->face, point, FT_LOAD_DEFAULT) == 0) {
            width += _face->face->glyph->advance.x;
        }
    }
    return static_cast<int>((width + 63) >> 6);
}

TextCoverage Font::draw(const std::vector<std::string>& lines, int pixelSize) const {
    TextCoverage coverage;
    if (!setSize(pixelSize) || lines.empty()) {
        return coverage;
    }
    const int lineStep = lineHeight(pixelSize);
    for (const std::string& line : lines) {
        coverage.width = std::max(coverage.width, measure(line, pixelSize));
    }
    coverage.height = lineStep * static_cast<int>(lines.size());
    if (coverage.width <= 0 || coverage.height <= 0) {
        return TextCoverage{};
    }
    coverage.levels.assign(static_cast<size_t>(coverage.width) * coverage.height, 0);
    const int ascent = static_cast<int>((_face->face->size->metrics.ascender + 63) >> 6);

    for (size_t index = 0; index < lines.size(); ++index) {
        const int baseline = static_cast<int>(index) * lineStep + ascent;
        // Centres the line, in 64ths of a pixel: 61 pixels in a width of 100 start at 39 * 64 / 2
        // = 1248, which is 19.5 pixels.
        long penX = static_cast<long>(coverage.width - measure(lines[index], pixelSize)) * 64 / 2;
        for (uint32_t point : codePoints(lines[index])) {
            if (FT_Load_Char(_face->face, point, FT_LOAD_RENDER) != 0) {
                continue;
            }
            const FT_GlyphSlot glyph = _face->face->glyph;
            const FT_Bitmap& bitmap = glyph->bitmap;
            const int left = static_cast<int>(penX >> 6) + glyph->bitmap_left;
            const int top = baseline - glyph->bitmap_top;
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                const int y = top + static_cast<int>(row);
                // A glyph may reach past its advance or the line height, so pixels outside the map
                // are dropped.
                if (y < 0 || y >= coverage.height) {
                    continue;
                }
                for (unsigned column = 0; column < bitmap.width; ++column) {
                    const int x = left + static_cast<int>(column);
                    if (x < 0 || x >= coverage.width) {
                        continue;
                    }
                    uint8_t& level = coverage.levels[static_cast<size_t>(y) * coverage.width + x];
                    // Where neighbouring glyphs overlap, the stronger coverage stays. Rows are
                    // pitch bytes apart, which can differ from the width.
                    level = std::max(level,
                                     bitmap.buffer[static_cast<long>(row) * bitmap.pitch + column]);
                }
            }
            penX += glyph->advance.x;
        }
    }
    return coverage;
}

}  // namespace engine
