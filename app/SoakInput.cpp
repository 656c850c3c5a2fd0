#include "app/SoakInput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tendwell::app {
namespace {

/// Points are whole design units and times hundredths, so that a line reads
/// back as exactly what was played.
std::string point(engine::Vec2 p) {
    char text[48];
    std::snprintf(text, sizeof text, "%d %d", static_cast<int>(std::lround(p.x)),
                  static_cast<int>(std::lround(p.y)));
    return text;
}

std::string seconds(float s) {
    char text[24];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(s));
    return text;
}

}  // namespace

SoakInput::SoakInput(uint64_t seed, engine::Size designArea) : _random(seed), _area(designArea) {}

float SoakInput::between(float low, float high) {
    return low + (high - low) * _random.nextFloat();
}

engine::Vec2 SoakInput::somewhere(const std::vector<engine::Vec2>& targets) {
    // Four in five go where something is, a little off its centre.
    if (!targets.empty() && _random.nextInt(0, 4) != 0) {
        const engine::Vec2 target =
            targets[static_cast<size_t>(_random.nextInt(0, static_cast<int>(targets.size()) - 1))];
        const engine::Vec2 jitter(between(-20, 20), between(-20, 20));
        return engine::Vec2(std::clamp(target.x + jitter.x, 0.0f, _area.width),
                            std::clamp(target.y + jitter.y, 0.0f, _area.height));
    }
    return engine::Vec2(between(0, _area.width), between(0, _area.height));
}

std::string SoakInput::tap(const std::vector<engine::Vec2>& targets) {
    return "tap " + point(somewhere(targets));
}

std::string SoakInput::drag(const std::vector<engine::Vec2>& targets) {
    const engine::Vec2 from = somewhere(targets);
    const engine::Vec2 to = somewhere(targets);
    const bool longDrag = _random.nextInt(0, 1) == 0;
    const int steps = longDrag ? _random.nextInt(10, 40) : _random.nextInt(1, 4);
    const float time = longDrag ? between(0.3f, 1.5f) : between(0.02f, 0.2f);
    return "drag " + point(from) + " " + point(to) + " " + std::to_string(steps) + " " +
           seconds(time);
}

std::vector<std::string> SoakInput::next(const std::vector<engine::Vec2>& targets) {
    const int roll = _random.nextInt(0, 99);
    if (roll < 40) {
        return {tap(targets)};
    }
    if (roll < 75) {
        return {drag(targets)};
    }
    if (roll < 83) {
        // Two touches in quick succession: the second comes a frame after the first ends.
        return {tap(targets), tap(targets)};
    }
    if (roll < 87) {
        // A finger put down and lifted elsewhere without moving in between.
        return {"down " + point(somewhere(targets)), "wait " + seconds(between(0.02f, 0.5f)),
                "up " + point(somewhere(targets)), "wait 0.02"};
    }
    if (roll < 89) {
        return {"key back"};
    }
    if (roll < 91) {
        return {"background", "wait " + seconds(between(0, 1)), "foreground", "wait 0.02"};
    }
    return {"wait " + seconds(between(0.05f, 1.0f))};
}

}  // namespace tendwell::app
