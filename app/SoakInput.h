#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/base/Types.h"

namespace tendwell::app {

/// The input of a soak: a seeded random stream of what a small child does,
/// one replay-script line at a time. Taps and drags go mostly to `targets`
/// (where tools, patients and buttons are), the rest anywhere on the design
/// area; there are long and short drags, two taps in quick succession, the
/// back key, trips to the background and back, and waits. Its randomness is
/// its own: the game's seeded source is left alone, so the lines replay.
class SoakInput {
public:
    SoakInput(uint64_t seed, engine::Size designArea);

    /// The next event, as one or more script lines (a trip to the
    /// background is away, a wait, back and one frame).
    std::vector<std::string> next(const std::vector<engine::Vec2>& targets);

private:
    engine::Vec2 somewhere(const std::vector<engine::Vec2>& targets);
    std::string drag(const std::vector<engine::Vec2>& targets);
    std::string tap(const std::vector<engine::Vec2>& targets);
    /// Uniform in [low, high).
    float between(float low, float high);

    engine::SeededRandom _random;
    engine::Size _area;
};

}  // namespace tendwell::app
