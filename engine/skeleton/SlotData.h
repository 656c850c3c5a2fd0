#pragma once

#include <string>

#include "engine/base/Types.h"

namespace engine {

/// How a slot's attachment is composed over what is below it.
enum class SlotBlend { Normal, Additive, Multiply, Screen };

/// A slot of the setup pose: the bone it follows, its colour and the
/// attachment it shows at first (empty: none).
struct SlotData {
    std::string name;
    int index = 0;
    int boneIndex = 0;
    Color4F color;
    std::string attachmentName;
    SlotBlend blend = SlotBlend::Normal;
};

}  // namespace engine
