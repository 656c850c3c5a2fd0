/*
 * Writes keyed colour components into a slot. The values replace the slot's colour instead of
 * adding to the setup colour, and components that are not keyed keep what the slot holds at that
 * moment. Before the first key the keyed components return to the slot's setup colour.
 */
#include "engine/skeleton/ColorTimeline.h"

#include <algorithm>

#include "engine/skeleton/Skeleton.h"

namespace engine {

ColorTimeline::ColorTimeline(ColorChannels channels, int slotIndex, Keyframes keys)
    : _channels(channels), _slotIndex(slotIndex), _keys(std::move(keys)) {}

int ColorTimeline::channelCount(ColorChannels channels) {
    switch (channels) {
        case ColorChannels::RGBA:
            return 4;
        case ColorChannels::RGB:
            return 3;
        case ColorChannels::Alpha:
            return 1;
    }
    // Reached only with a value outside the enumeration, since each enumerator returns above.
    return 0;
}

void ColorTimeline::apply(Skeleton& skeleton, float time) const {
    float v[4];
    if (!_keys.evaluate(time, v)) {
        setToSetupPose(skeleton);
        return;
    }
    // Curves may overshoot; a colour stays within 0 to 1.
    for (float& component : v)
        component = std::clamp(component, 0.0f, 1.0f);
    Slot& slot = skeleton.getSlots()[size_t(_slotIndex)];
    // Works on a copy of the current colour, so an RGB timeline hands the slot's alpha back
    // unchanged.
    Color4F color = slot.getColor();
    // With alpha alone there is one channel, so alpha sits in `v[0]`; in RGBA keys it is the
    // fourth.
    if (_channels == ColorChannels::Alpha) {
        color.a = v[0];
    } else {
        color.r = v[0];
        color.g = v[1];
        color.b = v[2];
        if (_channels == ColorChannels::RGBA)
            color.a = v[3];
    }
    slot.setColor(color);
}

void ColorTimeline::setToSetupPose(Skeleton& skeleton) const {
    Slot& slot = skeleton.getSlots()[size_t(_slotIndex)];
    const Color4F& setup = slot.getData().color;
    Color4F color = slot.getColor();
    // RGBA passes both tests, RGB only this one and Alpha only the next.
    if (_channels != ColorChannels::Alpha) {
        color.r = setup.r;
        color.g = setup.g;
        color.b = setup.b;
    }
    if (_channels != ColorChannels::RGB)
        color.a = setup.a;
    slot.setColor(color);
}

}  // namespace engine
