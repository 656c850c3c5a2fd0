#pragma once

#include <string>

#include "engine/assets/AssetCatalog.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// A stand-in picture of the catalog's size and shape, in a colour derived
/// from its name so that a person can tell placeholders apart. Rounded and
/// elliptic shapes leave transparent corners.
Texture2D* makePlaceholderTexture(const std::string& name, Size size, PlaceholderShape shape);

}  // namespace engine
