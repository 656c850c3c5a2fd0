#pragma once

#include <string>

#include "clinics/Body_Patient.h"

namespace engine {
class SkeletonAnimation;
}

/// The patient's mood in a treatment scene, in one place: an expression held
/// while a tool works (the reaction flag in the skeleton's tag), short
/// reactions played once with or without a cool-down, the way back to the
/// idle, and the voice that may go with a reaction. The skeleton keeps all
/// the state, so the statics work on any patient and the object only binds
/// one patient and its idle.
class PatientMood {
public:
    /// The reaction flag (the skeleton's tag): 1 while an expression is held,
    /// 0 once the idle is back. A new skeleton carries -1, which is neither.
    static constexpr int kReacting = Body_Patient::kReacting;
    static constexpr int kIdle = Body_Patient::kIdle;
    /// A burst of treated targets gives one short reaction, not one each.
    static constexpr float kCooldownSeconds = 1.33f;
    static constexpr const char* kIdleAnimation = "Idle";

    PatientMood() = default;
    PatientMood(engine::SkeletonAnimation* patient, Body_Patient::Family family)
        : _patient(patient), _family(family) {}

    engine::SkeletonAnimation* patient() const { return _patient; }

    // --- the expression held while a tool works ------------------------------
    /// Queues `animation` looping and sets the flag; nothing (false) while an
    /// expression is already held.
    bool hold(const std::string& animation) const { return startReaction(_patient, animation); }
    /// A first part once, then `loop` looping, the flag set, the last voice
    /// stopped; whatever was held before is replaced.
    void express(const std::string& first, const std::string& loop);
    /// Back to the family's idle unless the flag says it is there already.
    void release() const { returnToIdleUnlessIdle(_patient, _family); }
    /// Back to the family's idle whatever the flag says.
    void backToIdle() const { returnToIdle(_patient, _family); }
    bool isReacting() const { return isReacting(_patient); }

    // --- short reactions -------------------------------------------------------
    /// `reaction` once, then the idle looping.
    void react(const char* reaction) const { playThenIdle(_patient, reaction, idle()); }
    /// The same, unless an earlier one still cools down; true when it played.
    /// `clearFlag` also puts the flag back to idle.
    bool reactWithCooldown(const char* reaction, bool clearFlag) const {
        return playWithCooldown(_patient, reaction, clearFlag, idle());
    }

    // --- the voice -------------------------------------------------------------
    /// Stops the last voice and plays `file` once in its place.
    void speak(const std::string& file);
    void stopVoice();
    /// The effect id of the last voice, 0 when none.
    unsigned voiceSound() const { return _voice; }

    // --- the same on a bare skeleton -----------------------------------------
    static bool isReacting(const engine::SkeletonAnimation* skeleton);
    static bool startReaction(engine::SkeletonAnimation* skeleton, const std::string& animation);
    static void returnToIdle(engine::SkeletonAnimation* skeleton, Body_Patient::Family family);
    static void returnToIdleUnlessIdle(engine::SkeletonAnimation* skeleton,
                                       Body_Patient::Family family);
    /// Clears the tracks, plays `reaction` once and queues `idle` looping.
    static void playThenIdle(engine::SkeletonAnimation* skeleton, const char* reaction,
                             const char* idle = kIdleAnimation);
    /// The same, unless an earlier one is still cooling down (the skeleton
    /// runs an action); true when it played.
    static bool playWithCooldown(engine::SkeletonAnimation* skeleton, const char* reaction,
                                 bool clearFlag, const char* idle = kIdleAnimation);

private:
    const char* idle() const { return Body_Patient::idleAnimation(_family); }

    engine::SkeletonAnimation* _patient = nullptr;
    Body_Patient::Family _family = Body_Patient::Family::Front;
    unsigned _voice = 0;
};
