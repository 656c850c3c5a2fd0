#pragma once

#include <string>

#include "engine/skeleton/BonePose.h"

namespace engine {

/// Which parts of its parent's world transform a bone takes over.
enum class BoneInherit {
    Normal,
    OnlyTranslation,
    NoRotationOrReflection,
    NoScale,
    NoScaleOrReflection,
};

/// A bone of the setup pose. Positions and the length are already
/// multiplied by the load scale.
struct BoneData {
    std::string name;
    int index = 0;
    int parentIndex = -1;  ///< -1 for a root; otherwise always below `index`
    float length = 0;
    BonePose setup;
    BoneInherit inherit = BoneInherit::Normal;
};

}  // namespace engine
