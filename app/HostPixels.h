#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {
class Texture2D;
}

namespace tendwell::app {

/// Pixels the host gives a frame to be drawn into: RGBA, 8 bits a channel,
/// premultiplied alpha, first row at the top, rows `rowBytes` apart (a
/// direct byte buffer, or the locked buffer of the phone's window surface).
struct HostPixels {
    uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    size_t rowBytes = 0;

    /// True when there are pixels and every row holds its width.
    bool isUsable() const;
    /// The bytes the rows span; 0 when not usable.
    size_t byteSize() const;
};

/// Draws `frame` (first row at the bottom) over the whole of `target`,
/// upright; a target of another size gets the frame stretched (nearest pixel).
void copyFrameInto(const engine::Texture2D& frame, const HostPixels& target);

}  // namespace tendwell::app
