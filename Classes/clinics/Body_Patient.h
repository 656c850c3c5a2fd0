#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {
class Node;
class SkeletonAnimation;
}  // namespace engine

/// The scenes the body-clinic patient stands in. The three decoration
/// entries are the variants of Color_View (see `colorScene`).
enum class Patient_Scene {
    Eye,
    Nose,
    Hand,
    Foot,
    Ear,
    Color_Foot_Hand,
    Color_Ear,
    Color_Face,
};

/// The patient of the hand, foot, eye, ear and nose clinics and of the
/// decoration scene after them: which skeleton each scene loads for each
/// patient, where it stands, which slots it hides at start and what it plays
/// first, and the reaction flag kept in the skeleton's tag. Every one of
/// those scenes creates its patient through `create`.
class Body_Patient {
public:
    Body_Patient() = delete;

    /// The three skeleton families: face and upper body, the foot-scene
    /// variant (patient 1 only has one of its own) and the side view.
    enum class Family { Front, Foot, Side };

    struct Skeleton_Files {
        std::string json;
        std::string atlas;
    };

    struct Placement {
        float scale = 1;
        engine::Vec2 position;
    };

    /// The reaction flag (the skeleton's tag): 1 while a reaction loops, 0
    /// once the idle is back. A new skeleton carries -1, which is neither.
    static constexpr int kReacting = 1;
    static constexpr int kIdle = 0;

    /// The decoration variant for `Current_Lavel` (1 and 2 foot and hand, 3
    /// ear, 5 eye and nose); nothing for any other value.
    static std::optional<Patient_Scene> colorScene(int currentLavel);

    /// The family of the skeleton the scene shows (patients other than 1
    /// use their front view in the foot scenes).
    static Family family(Patient_Scene scene, int patient);
    static Skeleton_Files files(Patient_Scene scene, int patient);
    static Placement placement(Patient_Scene scene, int patient);
    /// The slots the scene hides before the player starts.
    static std::vector<std::string> startHiddenSlots(Patient_Scene scene, int patient);
    /// The animation queued looping at creation, or null. The hand and foot
    /// clinics start theirs through `returnToIdle` at the end of their set-up.
    static const char* startAnimation(Patient_Scene scene, int patient);
    /// Whether the scene lists the skeleton's animations in the log.
    static bool logsAnimations(Patient_Scene scene);

    /// Creates the patient `patient` (1 to 4; outside, the nearest) for the
    /// scene: loaded at scale 1, scaled and placed, added to `parent` at z 0,
    /// its start slots hidden and its start animation queued on track 0.
    static engine::SkeletonAnimation* create(engine::Node* parent, Patient_Scene scene,
                                             int patient);

    // --- slot groups of the front-view skeletons ----------------------------
    static const std::vector<std::string>& firstSetEyeSlots();
    static const std::vector<std::string>& secondSetEyeSlots();
    static const std::vector<std::string>& glassesSlots();
    static const std::vector<std::string>& expressionSlots();
    /// The first three groups together.
    static const std::vector<std::string>& standardHiddenSlots();

    // --- the reaction flag (PatientMood keeps it; these forward) -------------
    static bool isReacting(const engine::SkeletonAnimation* skeleton);
    /// Clears the tracks, sets the flag and queues `animation` looping on
    /// track 0; false (nothing done) while a reaction is already queued.
    static bool startReaction(engine::SkeletonAnimation* skeleton, const std::string& animation);
    /// Clears the tracks, queues the family's idle looping on track 0 and
    /// sets the flag to 0, whatever the flag was.
    static void returnToIdle(engine::SkeletonAnimation* skeleton, Family family);
    /// The same, but nothing at all when the flag is already 0 (a new
    /// skeleton, at -1, does go to idle).
    static void returnToIdleUnlessIdle(engine::SkeletonAnimation* skeleton, Family family);
    /// "Idle" for the front and foot skeletons, "Idle_W_Movement" for the side view.
    static const char* idleAnimation(Family family);
};
