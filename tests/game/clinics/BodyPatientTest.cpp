#include <string>
#include <vector>

#include "clinics/Body_Patient.h"
#include "clinics/Color_View.h"
#include "core/mHelper.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/core/GameFixture.h"

using engine::SkeletonAnimation;
using engine::Vec2;
using tendwell::testing::GameTest;

namespace {

/// The slots of `names` whose alpha is not `alpha`.
std::vector<std::string> slotsNotAt(SkeletonAnimation* skeleton,
                                    const std::vector<std::string>& names, float alpha) {
    std::vector<std::string> off;
    for (const std::string& name : names) {
        if (mHelper::GetItemOpacity(skeleton, name) != alpha)
            off.push_back(name);
    }
    return off;
}

/// Every slot the skeleton has whose alpha is not 1.
std::vector<std::string> hiddenSlots(SkeletonAnimation* skeleton) {
    std::vector<std::string> hidden;
    for (const auto& slot : skeleton->getSkeleton().getSlots()) {
        if (slot.getColor().a != 1.0f)
            hidden.push_back(slot.getName());
    }
    return hidden;
}

std::string playing(SkeletonAnimation* skeleton) {
    const engine::TrackEntry* entry = skeleton->getCurrent(0);
    return entry && entry->animation ? entry->animation->getName() : "";
}

/// A running scene holding the patients, so that their animations advance.
class BodyPatientTest : public GameTest {
protected:
    BodyPatientTest() {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(holder.get());
        harness.runScene(scene);
    }

    SkeletonAnimation* make(Patient_Scene scene, int patient) {
        return Body_Patient::create(holder.get(), scene, patient);
    }

    engine::RefPtr<engine::Node> holder{engine::Node::create()};
};

// --- skeleton and placement --------------------------------------------------

struct PlacementCase {
    const char* label;
    Patient_Scene scene;
    int patient;
    const char* skeleton;
    float scale;
    Vec2 position;
};

class PatientPlacement : public BodyPatientTest,
                         public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PatientPlacement, LoadsTheFamilySkeletonScaledAndPlaced) {
    const PlacementCase& c = GetParam();
    SkeletonAnimation* patient = make(c.scene, c.patient);

    EXPECT_EQ(patient->getSkeletonData()->getName(), c.skeleton);
    EXPECT_FLOAT_EQ(patient->getScaleX(), c.scale);
    EXPECT_FLOAT_EQ(patient->getScaleY(), c.scale);
    EXPECT_EQ(patient->getPosition(), c.position);
    EXPECT_EQ(patient->getParent(), holder.get());
    EXPECT_EQ(patient->getLocalZOrder(), 0);
    EXPECT_TRUE(harness.unknownAssets().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, PatientPlacement,
    ::testing::Values(
        PlacementCase{"foot_1", Patient_Scene::Foot, 1, "Girl_1.json", 1.0f, {745, -80}},
        PlacementCase{"foot_2", Patient_Scene::Foot, 2, "Girl_2_f.json", 0.65f, {745, -70}},
        PlacementCase{"hand_1", Patient_Scene::Hand, 1, "Eye_Girl_1.json", 1.0f, {85.5f, -299}},
        PlacementCase{"hand_4", Patient_Scene::Hand, 4, "Front.json", 1.17f, {85.5f, -299}},
        PlacementCase{"eye_3", Patient_Scene::Eye, 3, "B_1.json", 0.96f, {390, -850}},
        PlacementCase{"nose_2", Patient_Scene::Nose, 2, "Girl_2_f.json", 1.0f, {390, -705}},
        PlacementCase{"ear_1", Patient_Scene::Ear, 1, "Side_girl2.json", 1.3f, {408, -1650}},
        PlacementCase{"ear_3", Patient_Scene::Ear, 3, "2.json", 1.55f, {570, -1935}},
        PlacementCase{"color_foot_hand_1",
                      Patient_Scene::Color_Foot_Hand,
                      1,
                      "Girl_1.json",
                      1.0f,
                      {745, -80}},
        PlacementCase{"color_ear_2", Patient_Scene::Color_Ear, 2, "2_g.json", 1.3f, {288, -1850}},
        PlacementCase{
            "color_face_4", Patient_Scene::Color_Face, 4, "Front.json", 1.5f, {370, -450}},
        // Numbers outside 1 to 4 take the nearest patient.
        PlacementCase{"ear_above_range", Patient_Scene::Ear, 7, "S_b_1.json", 1.32f, {500, -1835}}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(BodyPatientTest, DecorationVariantsFollowCurrentLavel) {
    EXPECT_EQ(Body_Patient::colorScene(1), Patient_Scene::Color_Foot_Hand);
    EXPECT_EQ(Body_Patient::colorScene(2), Patient_Scene::Color_Foot_Hand);
    EXPECT_EQ(Body_Patient::colorScene(3), Patient_Scene::Color_Ear);
    EXPECT_EQ(Body_Patient::colorScene(5), Patient_Scene::Color_Face);
    EXPECT_FALSE(Body_Patient::colorScene(4).has_value());
    EXPECT_FALSE(Body_Patient::colorScene(0).has_value());
}

// --- slots hidden at start ----------------------------------------------------

TEST_F(BodyPatientTest, PatientOneInTheFootScenesHidesNoSlot) {
    for (Patient_Scene scene : {Patient_Scene::Foot, Patient_Scene::Color_Foot_Hand}) {
        SkeletonAnimation* patient = make(scene, 1);
        ASSERT_EQ(patient->getSkeletonData()->getName(), "Girl_1.json");
        EXPECT_FALSE(patient->getSkeleton().getSlots().empty());
        EXPECT_TRUE(hiddenSlots(patient).empty());
    }
}

TEST_F(BodyPatientTest, OtherPatientsInTheFootScenesHideExactlyTheStandardSet) {
    for (int number = 2; number <= 4; ++number) {
        SkeletonAnimation* patient = make(Patient_Scene::Color_Foot_Hand, number);
        EXPECT_EQ(hiddenSlots(patient), Body_Patient::standardHiddenSlots()) << number;
    }
}

TEST_F(BodyPatientTest, NoseClinicKeepsTheExpressionSlotsOfPatientThreeOnly) {
    for (int number = 1; number <= 4; ++number) {
        SkeletonAnimation* patient = make(Patient_Scene::Nose, number);
        const auto& expressions = Body_Patient::expressionSlots();
        EXPECT_TRUE(slotsNotAt(patient, Body_Patient::standardHiddenSlots(), 0).empty()) << number;
        if (number == 3) {
            EXPECT_TRUE(slotsNotAt(patient, expressions, 1).empty());
        } else {
            EXPECT_TRUE(slotsNotAt(patient, expressions, 0).empty()) << number;
        }
    }
}

TEST_F(BodyPatientTest, EyeClinicLeavesTheFirstSetOfProblemsVisible) {
    SkeletonAnimation* patient = make(Patient_Scene::Eye, 2);
    EXPECT_TRUE(slotsNotAt(patient, Body_Patient::firstSetEyeSlots(), 1).empty());
    EXPECT_TRUE(slotsNotAt(patient, Body_Patient::secondSetEyeSlots(), 0).empty());
    EXPECT_TRUE(slotsNotAt(patient, Body_Patient::glassesSlots(), 0).empty());
    EXPECT_TRUE(slotsNotAt(patient, Body_Patient::expressionSlots(), 1).empty());
}

TEST_F(BodyPatientTest, SideViewsHideNothing) {
    for (Patient_Scene scene : {Patient_Scene::Ear, Patient_Scene::Color_Ear}) {
        SkeletonAnimation* patient = make(scene, 4);
        EXPECT_TRUE(hiddenSlots(patient).empty());
    }
}

// --- start animations and the log ---------------------------------------------

TEST_F(BodyPatientTest, StartAnimationsLoopOnTrackZero) {
    struct Case {
        Patient_Scene scene;
        int patient;
        const char* animation;
    };
    const Case cases[] = {
        {Patient_Scene::Eye, 1, "Idle_Without_EB"},
        {Patient_Scene::Ear, 2, "Idle_W_Movement"},
        {Patient_Scene::Color_Ear, 3, "Idle_W_Movement"},
        {Patient_Scene::Nose, 1, ""},
        // The hand and foot clinics start their idle themselves.
        {Patient_Scene::Hand, 1, ""},
        {Patient_Scene::Foot, 2, ""},
        {Patient_Scene::Color_Foot_Hand, 2, ""},
    };
    for (const Case& c : cases) {
        SkeletonAnimation* patient = make(c.scene, c.patient);
        EXPECT_EQ(playing(patient), c.animation) << static_cast<int>(c.scene);
        if (*c.animation) {
            EXPECT_TRUE(patient->getCurrent(0)->loop);
        }
    }
}

TEST_F(BodyPatientTest, EverySceneButTheFootClinicListsTheAnimations) {
    make(Patient_Scene::Foot, 2);
    EXPECT_FALSE(harness.logged("Idle -> duration 2.00 "));

    make(Patient_Scene::Hand, 2);
    EXPECT_TRUE(harness.logged("Idle -> duration 2.00 "));
    EXPECT_TRUE(harness.logged("Pain -> duration 1.50 "));

    harness.clearLog();
    make(Patient_Scene::Color_Ear, 1);
    EXPECT_TRUE(harness.logged("Idle_W_Movement -> duration 2.00 "));
}

// --- the reaction flag ---------------------------------------------------------

TEST_F(BodyPatientTest, AReactionIsQueuedOnceUntilTheIdleIsBack) {
    SkeletonAnimation* patient = make(Patient_Scene::Foot, 2);
    ASSERT_EQ(patient->getTag(), -1);

    EXPECT_TRUE(Body_Patient::startReaction(patient, "Sad"));
    EXPECT_EQ(patient->getTag(), Body_Patient::kReacting);
    EXPECT_EQ(playing(patient), "Sad");
    EXPECT_TRUE(patient->getCurrent(0)->loop);

    harness.runFor(0.5f);
    const float played = patient->getCurrent(0)->trackTime;
    ASSERT_GT(played, 0.4f);
    // A second move while reacting neither restarts nor replaces the reaction.
    EXPECT_FALSE(Body_Patient::startReaction(patient, "Pain"));
    EXPECT_EQ(playing(patient), "Sad");
    EXPECT_FLOAT_EQ(patient->getCurrent(0)->trackTime, played);

    Body_Patient::returnToIdle(patient, Body_Patient::Family::Front);
    EXPECT_EQ(patient->getTag(), Body_Patient::kIdle);
    EXPECT_EQ(playing(patient), "Idle");
    EXPECT_TRUE(Body_Patient::startReaction(patient, "Pain"));
    EXPECT_EQ(playing(patient), "Pain");
}

TEST_F(BodyPatientTest, SideViewReturnsToItsOwnIdle) {
    SkeletonAnimation* patient = make(Patient_Scene::Ear, 1);
    ASSERT_TRUE(Body_Patient::startReaction(patient, "Sad_W_Movement"));
    Body_Patient::returnToIdle(patient, Body_Patient::family(Patient_Scene::Ear, 1));
    EXPECT_EQ(playing(patient), "Idle_W_Movement");
    EXPECT_TRUE(patient->getCurrent(0)->loop);
    EXPECT_EQ(patient->getTag(), Body_Patient::kIdle);
}

TEST_F(BodyPatientTest, IdleUnlessIdleStartsANewSkeletonButLeavesAnIdleOneAlone) {
    SkeletonAnimation* patient = make(Patient_Scene::Hand, 1);
    // A new skeleton carries -1, not 0: the set-up's call does start the idle.
    Body_Patient::returnToIdleUnlessIdle(patient, Body_Patient::Family::Front);
    EXPECT_EQ(playing(patient), "Idle");
    EXPECT_EQ(patient->getTag(), Body_Patient::kIdle);

    patient->setAnimation(0, "Idle_EB", true);
    Body_Patient::returnToIdleUnlessIdle(patient, Body_Patient::Family::Front);
    EXPECT_EQ(playing(patient), "Idle_EB");
}

// --- the patient of the face decoration, end to end ----------------------------

struct FaceCase {
    int patient;
    const char* animation;
};

class FaceDecorationPatient : public GameTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(FaceDecorationPatient, PlaysItsIdleOrStandsInTheSetUpPose) {
    Current_Lavel = 5;
    Selected_Charater = GetParam().patient;
    harness.runScene(Color_View::createScene());
    auto* view = harness.layer<Color_View>();
    ASSERT_NE(view, nullptr);
    SkeletonAnimation* patient = view->getCharSkeleton();
    ASSERT_NE(patient, nullptr);

    EXPECT_EQ(playing(patient), GetParam().animation);
    EXPECT_EQ(hiddenSlots(patient), Body_Patient::standardHiddenSlots());
}

INSTANTIATE_TEST_SUITE_P(Patients, FaceDecorationPatient,
                         ::testing::Values(FaceCase{1, "Idle_Without_movement"}, FaceCase{2, ""},
                                           FaceCase{3, "Idle_Without_movement"},
                                           FaceCase{4, "Idle_Without_Movement"}),
                         [](const auto& p) {
                             return "patient_" + std::to_string(p.param.patient);
                         });

}  // namespace
