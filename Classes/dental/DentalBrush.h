#pragma once

#include <string>

#include "engine/base/Types.h"

namespace engine {
class Sprite;
class ParticleSystem;
}  // namespace engine

class LoopingSound;

/// The animated brush of the teeth screens: while its tip is on the spot it
/// scrubs, the brush sound loops, smoke bobs above it and the drag sprite
/// flips between its two pictures. Once the spot is clean the effects keep
/// going until the brush is put down.
class DentalBrush {
public:
    struct Look {
        std::string smoke;
        /// From the drag sprite's top left, y down.
        engine::Vec2 smokeFromTop;
        std::string restFrame;
        std::string scrubFrame;
        std::string sound;
    };

    /// The smoke goes onto `drag`, mirrored and hidden.
    void attach(engine::Sprite* drag, Look look);

    /// One move event: `onSpot` whether the tip meets the spot, `spotClean`
    /// whether it is clean already.
    void update(bool onSpot, bool spotClean, LoopingSound& sound);
    /// The brush is put down.
    void release();

    bool isScrubbing() const;
    engine::ParticleSystem* smoke() const { return _smoke; }

private:
    void start(LoopingSound& sound);
    void stop(LoopingSound& sound);
    void calmDown();

    engine::Sprite* _drag = nullptr;
    engine::ParticleSystem* _smoke = nullptr;
    engine::Vec2 _smokeHome;
    Look _look;
};
