#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A picture with straight (not premultiplied) alpha, rows from the top.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

/// A short note from the desktop program to the person playing ("Photo
/// saved to ..."), shown over the frame for a while; a newer note replaces
/// the one showing.
class NoteOverlay {
public:
    static constexpr double kShowSeconds = 2.0;

    void show(const std::string& text, double now);
    /// The note to show at `now`; "" when there is none or its time is up.
    std::string current(double now) const;

    /// `text` in white on a dark, rounded band for a frame `frameWidth`
    /// pixels wide and `frameHeight` high: sized to the frame, wrapped to
    /// its width. Empty when no font is there.
    static RgbaImage draw(const std::string& text, int frameWidth, int frameHeight);

private:
    std::string _text;
    double _until = 0;
};

}  // namespace engine
