/*
 * Answers from constant tables which skeleton a scene loads for a patient, where it stands, what
 * it hides and what it plays, and builds the skeleton from those answers. `rowOf` picks the
 * scene's row and `indexOf` the patient's column; `family` then corrects the row's family where
 * the patient has no foot skeleton, and both the file names and the hidden slots depend on that
 * corrected family. `create` runs these lookups in turn. The reaction calls near the end hold no
 * state here and pass straight to PatientMood.
 */
#include "clinics/Body_Patient.h"

#include <algorithm>
#include <array>

#include "clinics/PatientMood.h"
#include "core/PatientRoster.h"
#include "core/mHelper.h"
#include "engine/skeleton/SkeletonAnimation.h"

using engine::SkeletonAnimation;
using engine::Vec2;

namespace {

constexpr int kPatients = PatientRoster::kPatients;

/// Which slots a scene hides before the player starts.
enum class Start_Slots {
    // Used by the side-view rows, for which `startHiddenSlots` returns before it reads this value.
    None,
    /// The glasses and the second-set problems: the first set is the eye
    /// clinic's first work.
    Eye_Clinic,
    // Both sets of eye problems and the glasses.
    Standard,
    /// The standard set, and the expression overlays except on patient 3.
    Standard_And_Expressions,
};

// What one scene needs to know about its patient. The arrays are indexed by patient number minus
// one, so patient 3 is element 2.
struct Scene_Row {
    Patient_Scene scene;
    Body_Patient::Family family;
    std::array<Body_Patient::Placement, kPatients> placements;
    Start_Slots startSlots;
    std::array<const char*, kPatients> startAnimations;
    bool logsAnimations;
};

constexpr std::array<Body_Patient::Placement, kPatients> kEyePlacements{{
    {1.57f, Vec2(420, -800)},
    {1.0f, Vec2(400, -700)},
    {0.96f, Vec2(390, -850)},
    {1.5f, Vec2(370, -450)},
}};
constexpr std::array<Body_Patient::Placement, kPatients> kNosePlacements{{
    {1.57f, Vec2(420, -800)},
    {1.0f, Vec2(390, -705)},
    {0.96f, Vec2(385, -850)},
    {1.5f, Vec2(360, -590)},
}};
constexpr std::array<Body_Patient::Placement, kPatients> kHandPlacements{{
    {1.0f, Vec2(85.5f, -299)},
    {0.65f, Vec2(85.5f, -299)},
    {0.6f, Vec2(85.5f, -299)},
    {1.17f, Vec2(85.5f, -299)},
}};
// Both foot scenes use these places for whatever skeleton `family` settles on, so patients 2 to 4
// stand here with their front view.
constexpr std::array<Body_Patient::Placement, kPatients> kFootPlacements{{
    {1.0f, Vec2(745, -80)},
    {0.65f, Vec2(745, -70)},
    {0.6f, Vec2(745, -110)},
    {1.17f, Vec2(745, -100)},
}};
constexpr std::array<Body_Patient::Placement, kPatients> kEarPlacements{{
    {1.3f, Vec2(408, -1650)},
    {1.3f, Vec2(288, -1850)},
    {1.55f, Vec2(570, -1935)},
    {1.32f, Vec2(500, -1835)},
}};

// Shared by the start animations and `idleAnimation`, so a side-view patient returns from a
// reaction to the same loop it started with.
constexpr const char* kSideIdle = "Idle_W_Movement";

// Start animations per patient.
constexpr std::array<const char*, kPatients> kNoAnimation{};
constexpr std::array<const char*, kPatients> kEyeStart{"Idle_Without_EB", "Idle_Without_EB",
                                                       "Idle_Without_EB", "Idle_Without_EB"};
constexpr std::array<const char*, kPatients> kSideStart{kSideIdle, kSideIdle, kSideIdle, kSideIdle};
// Patient 2 stands in the set-up pose; patient 4's skeleton spells its idle
// with a capital M.
constexpr std::array<const char*, kPatients> kFaceStart{
    "Idle_Without_movement", nullptr, "Idle_Without_movement", "Idle_Without_Movement"};

using Family = Body_Patient::Family;

// The decoration variants take the placement and start set of the clinic
// the visit came from; only their start animations are their own.
const std::array<Scene_Row, 8> kScenes{{
    {Patient_Scene::Eye, Family::Front, kEyePlacements, Start_Slots::Eye_Clinic, kEyeStart, true},
    {Patient_Scene::Nose, Family::Front, kNosePlacements, Start_Slots::Standard_And_Expressions,
     kNoAnimation, true},
    {Patient_Scene::Hand, Family::Front, kHandPlacements, Start_Slots::Standard, kNoAnimation,
     true},
    {Patient_Scene::Foot, Family::Foot, kFootPlacements, Start_Slots::Standard, kNoAnimation,
     false},
    {Patient_Scene::Ear, Family::Side, kEarPlacements, Start_Slots::None, kSideStart, true},
    {Patient_Scene::Color_Foot_Hand, Family::Foot, kFootPlacements, Start_Slots::Standard,
     kNoAnimation, true},
    {Patient_Scene::Color_Ear, Family::Side, kEarPlacements, Start_Slots::None, kSideStart, true},
    {Patient_Scene::Color_Face, Family::Front, kEyePlacements, Start_Slots::Standard, kFaceStart,
     true},
}};

/// Base names of the skeletons that are not the front view (the front view
/// is the roster's body skeleton); null where the patient has none.
constexpr std::array<const char*, kPatients> kFootSkeletons{"Girl_1", nullptr, nullptr, nullptr};
// Each patient needs a name here: `family` has a fallback for a missing foot skeleton but none for
// a missing side view, and a null would go on into the file names.
constexpr std::array<const char*, kPatients> kSideSkeletons{"Side_girl2", "2_g", "2", "S_b_1"};

// Searches by scene, so the order of the rows is free. The result is used without a test for "not
// found": a new Patient_Scene value must get its row in kScenes before it is passed to a lookup
// here.
const Scene_Row& rowOf(Patient_Scene scene) {
    const auto found = std::find_if(kScenes.begin(), kScenes.end(),
                                    [scene](const Scene_Row& row) { return row.scene == scene; });
    return *found;
}

// Patient numbers outside 1 to 4 are pulled to the nearest one: 0 gives index 0 and 7 gives index
// 3, so the tables are never read out of bounds.
size_t indexOf(int patient) {
    return static_cast<size_t>(std::clamp(patient, 1, kPatients) - 1);
}

// Copies the names over, so the shared static groups stay unchanged.
void append(std::vector<std::string>& to, const std::vector<std::string>& group) {
    to.insert(to.end(), group.begin(), group.end());
}

}  // namespace

// Level 4 has no variant and falls to the default like an unknown number, so the caller must test
// the result before using it.
std::optional<Patient_Scene> Body_Patient::colorScene(int currentLavel) {
    switch (currentLavel) {
        case 1:
        case 2:
            return Patient_Scene::Color_Foot_Hand;
        case 3:
            return Patient_Scene::Color_Ear;
        case 5:
            return Patient_Scene::Color_Face;
        default:
            return std::nullopt;
    }
}

Body_Patient::Family Body_Patient::family(Patient_Scene scene, int patient) {
    const Family family = rowOf(scene).family;
    // Patient 1 keeps Family::Foot because kFootSkeletons names "Girl_1"; patient 2 finds null
    // there and becomes Family::Front. Placement and start slots still come from the foot scene's
    // row.
    if (family == Family::Foot && !kFootSkeletons[indexOf(patient)])
        return Family::Front;
    return family;
}

Body_Patient::Skeleton_Files Body_Patient::files(Patient_Scene scene, int patient) {
    const size_t index = indexOf(patient);
    // The roster's body skeleton is the front view, so the Front case below leaves it as it is.
    const char* base = PatientRoster::patient(patient).body;
    switch (family(scene, patient)) {
        case Family::Foot:
            base = kFootSkeletons[index];
            break;
        case Family::Side:
            base = kSideSkeletons[index];
            break;
        case Family::Front:
            break;
    }
    return {PatientRoster::jsonFile(base), PatientRoster::atlasFile(base)};
}

Body_Patient::Placement Body_Patient::placement(Patient_Scene scene, int patient) {
    return rowOf(scene).placements[indexOf(patient)];
}

// The corrected family decides, not the one in the row: in the foot scene patient 1 hides nothing,
// while patient 2, shown in front view, hides the standard set.
std::vector<std::string> Body_Patient::startHiddenSlots(Patient_Scene scene, int patient) {
    // Only the front-view skeletons have the named slots.
    if (family(scene, patient) != Family::Front)
        return {};
    std::vector<std::string> hidden;
    switch (rowOf(scene).startSlots) {
        case Start_Slots::None:
            break;
        case Start_Slots::Eye_Clinic:
            append(hidden, glassesSlots());
            append(hidden, secondSetEyeSlots());
            break;
        case Start_Slots::Standard:
            append(hidden, standardHiddenSlots());
            break;
        case Start_Slots::Standard_And_Expressions:
            append(hidden, standardHiddenSlots());
            // Index 2 is patient 3, whose expression overlays stay as the skeleton has them.
            if (indexOf(patient) != 2)
                append(hidden, expressionSlots());
            break;
    }
    return hidden;
}

const char* Body_Patient::startAnimation(Patient_Scene scene, int patient) {
    return rowOf(scene).startAnimations[indexOf(patient)];
}

bool Body_Patient::logsAnimations(Patient_Scene scene) {
    return rowOf(scene).logsAnimations;
}

// The parent may be null; the skeleton is then set up the same way but left for the caller to add
// to a node. The tag is not touched here, so the patient starts neither reacting nor idle.
SkeletonAnimation* Body_Patient::create(engine::Node* parent, Patient_Scene scene, int patient) {
    const Skeleton_Files skeletonFiles = files(scene, patient);
    SkeletonAnimation* skeleton =
        mHelper::createAnimation(skeletonFiles.json, skeletonFiles.atlas, 1.0f);
    const Placement place = placement(scene, patient);
    // The skeleton was just loaded at scale 1, so a table value of exactly 1 needs no call.
    if (place.scale != 1.0f)
        skeleton->setScale(place.scale);
    skeleton->setPosition(place.position);
    if (parent)
        parent->addChild(skeleton, 0);

    for (const std::string& slot : startHiddenSlots(scene, patient)) {
        mHelper::hideSlot(skeleton, slot);
    }
    // Null means that nothing is queued, and the skeleton keeps its set-up pose until another call
    // plays something.
    if (const char* animation = startAnimation(scene, patient)) {
        skeleton->addAnimation(0, animation, true, 0);
    }
    if (logsAnimations(scene))
        mHelper::printAllAnimation(skeleton);
    return skeleton;
}

// These names go to `mHelper::hideSlot` as they stand, so their uneven spelling has to match the
// skeleton data. Correcting one here alone would break the match.
const std::vector<std::string>& Body_Patient::firstSetEyeSlots() {
    static const std::vector<std::string> slots{
        "Left_tear",         "R_tear",    "Left_injury", "Right_injury",     "Left_twizer_dirt",
        "Right_twizer_dirt", "l_eyepart", "r_eyepart",   "Left_cotton_dirt", "Right_cotton_dirt",
    };
    return slots;
}

const std::vector<std::string>& Body_Patient::secondSetEyeSlots() {
    static const std::vector<std::string> slots{
        "Left_e_r",
        "Right_e_r",
        "Left_Injection_dust",
        "R_injection_dust",
        "White_dust_l",
        "R_white_dust",
        "Laser_dirt_l",
        "Laser_dirt_r",
        "G_10",
        "G_3_5",
        "G_1_11",
    };
    return slots;
}

const std::vector<std::string>& Body_Patient::glassesSlots() {
    static const std::vector<std::string> slots = [] {
        std::vector<std::string> names{"Glass_machine", "Glass", "Glass_r", "Glass_black",
                                       "Glass_B_r"};
        // Each lens adds a pair, such as "Glass_3" and "Glass_3_r": 12 names after the 5 fixed
        // ones, 17 together.
        for (int lens = 1; lens <= 6; ++lens) {
            names.push_back("Glass_" + std::to_string(lens));
            names.push_back("Glass_" + std::to_string(lens) + "_r");
        }
        return names;
    }();
    return slots;
}

const std::vector<std::string>& Body_Patient::expressionSlots() {
    static const std::vector<std::string> slots{"Pain_r", "Sad_l", "Sad_r"};
    return slots;
}

// Joined once, on the first call, from the group functions rather than from global lists, so each
// group is sure to exist by then. The result has 10 + 11 + 17 = 38 names, and a slot added to one
// of the groups is hidden here too.
const std::vector<std::string>& Body_Patient::standardHiddenSlots() {
    static const std::vector<std::string> slots = [] {
        std::vector<std::string> names;
        append(names, firstSetEyeSlots());
        append(names, secondSetEyeSlots());
        append(names, glassesSlots());
        return names;
    }();
    return slots;
}

// The reaction flag lives with the patient's mood; these keep the older calls.
bool Body_Patient::isReacting(const SkeletonAnimation* skeleton) {
    return PatientMood::isReacting(skeleton);
}

bool Body_Patient::startReaction(SkeletonAnimation* skeleton, const std::string& animation) {
    return PatientMood::startReaction(skeleton, animation);
}

void Body_Patient::returnToIdle(SkeletonAnimation* skeleton, Family family) {
    PatientMood::returnToIdle(skeleton, family);
}

void Body_Patient::returnToIdleUnlessIdle(SkeletonAnimation* skeleton, Family family) {
    PatientMood::returnToIdleUnlessIdle(skeleton, family);
}

const char* Body_Patient::idleAnimation(Family family) {
    return family == Family::Side ? kSideIdle : "Idle";
}
