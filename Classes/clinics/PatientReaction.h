#pragma once

namespace engine {
class SkeletonAnimation;
}

/// The patient's short reactions: one animation played once, then the idle
/// looping again. The cool-down variant keeps a delay on the skeleton so that
/// a burst of treated targets gives one reaction, not one per target.
class PatientReaction {
public:
    static constexpr float kCooldownSeconds = 1.33f;
    static constexpr const char* kIdle = "Idle";

    PatientReaction() = delete;

    /// Clears the tracks, plays `reaction` once and queues `idle` looping.
    static void playThenIdle(engine::SkeletonAnimation* patient, const char* reaction,
                             const char* idle = kIdle);
    /// The same, unless an earlier one is still cooling down (the skeleton
    /// runs an action); true when it played. `clearFlag` also sets the
    /// reaction flag (the tag) back to idle.
    static bool playWithCooldown(engine::SkeletonAnimation* patient, const char* reaction,
                                 bool clearFlag, const char* idle = kIdle);
};
