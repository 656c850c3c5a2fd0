#pragma once

#include <functional>

#include "engine/base/Types.h"

namespace engine {
class Node;
class ParticleSystem;
}  // namespace engine

/// Finishing a tool: the sparkle, the tool's burst, the drag image put away,
/// the panel tool shown done, the hint bubble folded and the step check. The
/// scene clears its own "tool in hand" member.
class ToolFinisher {
public:
    static constexpr const char* kSparkleSound = "object_tap_sparkle.mp3";
    static constexpr int kBurstZ = 10;

    /// What differs from tool to tool.
    struct Style {
        /// False where the tool sparkled for each target already.
        bool sparkle = true;
        /// Particle file of the burst, or null for none.
        const char* burst = nullptr;
        engine::Vec2 burstAt;
        /// Seconds the tool stays in the hand before the drag image vanishes
        /// and the panel tool turns done; the step check waits for it.
        float delay = 0;
        /// False: the step check lights Next without its pulse.
        bool pulseNext = true;
    };

    using Step_Check = std::function<void(bool pulse)>;

    /// `burstParent` receives the bursts; `hintBubble` is folded.
    void setup(engine::Node* burstParent, engine::Node* hintBubble, Step_Check stepCheck);

    void finish(engine::Node* panelTool, engine::Node* dragImage, const Style& style) const;

    /// One target treated: the sparkle and a burst at `at` on `parent`.
    static void sparkleAndBurst(engine::Node* parent, const char* file, const engine::Vec2& at);
    /// A particle burst at `at` on `parent` that removes itself when spent.
    static engine::ParticleSystem* burst(engine::Node* parent, const char* file,
                                         const engine::Vec2& at, int z = kBurstZ);

private:
    engine::Node* _burstParent = nullptr;
    engine::Node* _hintBubble = nullptr;
    Step_Check _stepCheck;
};
