#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// One picture of an atlas and how it was packed.
struct AtlasPage {
    std::string name;
    RefPtr<Texture2D> texture;  ///< null when the picture could not be loaded
    int width = 0;              ///< as packed; 0 when the atlas does not say
    int height = 0;
    std::string format;
    bool linearFilter = true;
    bool repeatX = false;
    bool repeatY = false;
    bool premultipliedAlpha = false;
};

}  // namespace engine
