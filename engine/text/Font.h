#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Grey levels of drawn text: 0 nothing, 255 fully covered; rows from the top.
struct TextCoverage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> levels;

    uint8_t at(int x, int y) const { return levels[static_cast<size_t>(y) * width + x]; }
};

/// One typeface read with FreeType, drawn at any pixel size. Text is UTF-8.
class Font {
public:
    /// The font in `path`; null when FreeType cannot read it.
    static std::unique_ptr<Font> open(const std::string& path);
    /// The system's sans-serif face, opened once; null (logged once) where
    /// the system has none.
    static Font* sans();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Height of one line at `pixelSize` (ascent plus descent), in pixels.
    int lineHeight(int pixelSize) const;
    /// Width of `text` on one line at `pixelSize`, in pixels.
    int measure(const std::string& text, int pixelSize) const;
    /// `lines` drawn at `pixelSize`, each centred in the widest line's width.
    TextCoverage draw(const std::vector<std::string>& lines, int pixelSize) const;

private:
    struct Face;
    explicit Font(std::unique_ptr<Face> face);
    bool setSize(int pixelSize) const;

    std::unique_ptr<Face> _face;
};

}  // namespace engine
