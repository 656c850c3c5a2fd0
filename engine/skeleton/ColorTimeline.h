#pragma once

#include "engine/skeleton/Keyframes.h"
#include "engine/skeleton/Timeline.h"

namespace engine {

/// Which colour components a colour timeline keys.
enum class ColorChannels { RGBA, RGB, Alpha };

/// Keys a slot's colour (components 0 to 1), replacing the keyed components.
class ColorTimeline : public Timeline {
public:
    ColorTimeline(ColorChannels channels, int slotIndex, Keyframes keys);

    /// 4, 3 or 1.
    static int channelCount(ColorChannels channels);

    int getSlotIndex() const { return _slotIndex; }
    ColorChannels getChannels() const { return _channels; }

    void apply(Skeleton& skeleton, float time) const override;
    void setToSetupPose(Skeleton& skeleton) const override;
    float getDuration() const override { return _keys.getLastTime(); }

private:
    ColorChannels _channels;
    int _slotIndex;
    Keyframes _keys;
};

}  // namespace engine
