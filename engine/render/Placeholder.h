#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/AssetCatalog.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// A stand-in picture of the catalog's size and shape, in a colour derived
/// from its name so that a person can tell placeholders apart. Rounded and
/// elliptic shapes leave transparent corners.
Texture2D* makePlaceholderTexture(const std::string& name, Size size, PlaceholderShape shape);

/// The same picture's premultiplied RGBA bytes and size without its label,
/// made without a texture, so that it can be made on any thread.
/// The pixel size placeholderPixels gives a stand-in of `size`.
void placeholderPixelSize(Size size, int& width, int& height);
std::vector<uint8_t> placeholderPixels(const std::string& name, Size size, PlaceholderShape shape,
                                       int& width, int& height);
/// Writes the name on placeholder pixels (when labels are on). Main thread
/// only: the label's font is shared with the window's other text.
void labelPlaceholder(const std::string& name, int width, int height, std::vector<uint8_t>& pixels);

}  // namespace engine
