#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Types.h"

namespace engine {
class Node;
class ProgressTimer;
class Sprite;
}  // namespace engine

/// A syringe that snaps into place over an injection point when the tip
/// reaches it, waits there for a tap, and then injects: the plunger goes
/// down while its bar fills, and at the full bar the injection is over.
/// The syringe's opacity tells the phase: kPlaced while it waits for the tap.
class SnapSyringe {
public:
    static constexpr uint8_t kPlaced = 254;
    static constexpr uint8_t kFree = 255;

    struct Parts {
        std::string bar = "t4of3.png";
        std::string plunger = "t4of2.png";
        /// From the syringe's centre.
        engine::Vec2 barOffset{3, -5};
        engine::Vec2 plungerOffset{0, 2};
        /// Where the syringe stands from the point it snaps to.
        engine::Vec2 snapOffset{0, -170};
    };

    struct Timing {
        engine::Vec2 plungerTravel{0, -45};
        float plungerSeconds = 1.7f;
        float fillSeconds = 1.6f;
        /// The steps of the injection itself, run on the scene's busy node.
        int steps = 7;
        float stepSeconds = 0.1f;
    };

    /// Adds the bar and the plunger to `syringe` (the tool's drag image).
    void build(engine::Sprite* syringe, const Parts& parts);

    /// Puts the syringe over `point`, waiting for the tap.
    void snapTo(const engine::Vec2& point);
    bool isPlaced() const;
    /// `point` (in the syringe's parent space) taps the waiting syringe.
    bool isTapped(const engine::Vec2& point) const;

    /// The tap: `step` runs `timing.steps` times on `stepper`, a step apart;
    /// `done` runs when the bar is full.
    void inject(engine::Node* stepper, const Timing& timing, std::function<void()> step,
                std::function<void()> done);
    /// Back to an empty syringe, put at `place`.
    void putAway(const engine::Vec2& place);

    engine::Sprite* getSyringe() const { return Syringe; }
    engine::ProgressTimer* getBar() const { return Bar; }
    engine::Sprite* getPlunger() const { return Plunger; }
    engine::Vec2 plungerHome() const;

private:
    engine::Sprite* Syringe = nullptr;
    engine::ProgressTimer* Bar = nullptr;
    engine::Sprite* Plunger = nullptr;
    Parts Plan;
};
