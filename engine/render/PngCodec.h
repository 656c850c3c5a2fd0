#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"

namespace engine {

/// Largest side a decoded picture may have.
constexpr int kMaxPictureSide = 8192;
/// Largest number of pixels a decoded picture may have (64 MB of RGBA).
constexpr size_t kMaxPicturePixels = size_t{16} << 20;

/// Decodes PNG bytes into premultiplied RGBA, first row = top. False with a
/// reason for corrupt, truncated or oversized input (checked before the
/// pixels are allocated); never throws.
bool decodePng(const uint8_t* bytes, size_t size, int& width, int& height,
               std::vector<uint8_t>& premultiplied, std::string& error);

/// The size of the PNG file at `fullPath` from its header alone (the first
/// bytes are read); false for a file that is missing, not a PNG or larger
/// than decodePng accepts.
bool readPngSize(const std::string& fullPath, int& width, int& height);

/// Encodes a texture as an RGBA PNG (un-premultiplied). With `bottomUp` the
/// texture's first row becomes the bottom of the picture (render targets).
/// Without `withAlpha` it writes RGB: the picture as it shows over black.
bool encodePng(const Texture2D& texture, bool bottomUp, std::vector<uint8_t>& png,
               std::string& error, bool withAlpha = true);
/// The same for premultiplied RGBA bytes of `width` x `height` (`width * 4`
/// a row), so that a copy of a picture can be encoded away from the texture.
bool encodePng(const uint8_t* pixels, int width, int height, bool bottomUp,
               std::vector<uint8_t>& png, std::string& error, bool withAlpha = true);

/// Loads a picture file through decodePng; null (logged) on failure.
/// Autoreleased; the texture's path is `fullPath`.
Texture2D* loadPngTexture(const std::string& fullPath);

}  // namespace engine
