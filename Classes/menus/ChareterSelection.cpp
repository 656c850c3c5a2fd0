/*
 * Stands four patients on a turntable and turns touches into a rotation or a choice. `CharNo`,
 * which outlives this screen, decides the arrangement: `turn` steps it, `applyRow` reads it to
 * place, tint and scale the skeletons, and `confirm` copies it to `Selected_Charater` before the
 * fade to `LevelScreen`. `Select_Bg` holds two separate guards: a running action on it blocks the
 * arrows, while its opacity at `kLeavingMark` makes `onTouchBegan` refuse new touches.
 */
#include "menus/ChareterSelection.h"

#include "core/GameSound.h"
#include "core/GameState.h"
#include "core/SceneRegistry.h"
#include "core/mHelper.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "menus/LevelScreen.h"
#include "menus/Main_Screen.h"

using namespace engine;

namespace {

// Fixed in scene coordinates, x 318.5 to 438.5 and y 174.5 to 574.5, so the touch area does not
// follow the skeleton while it moves.
const Rect kFrontArea(318.5f, 174.5f, 120, 400);

struct TurntablePlace {
    Vec2 position;
    float scale;
};

// Indexed by ChareterSelection::Place.
constexpr TurntablePlace kPlaceTable[ChareterSelection::kPlaces] = {
    {{402, 175}, 1.0f},
    {{602, 275}, 1.0f},
    {{402, 375}, 0.85f},
    {{202, 275}, 1.0f},
};

// The Char_Names entry at front, right, back and left, one row per CharNo.
// The patient in front is always patient CharNo.
constexpr int kRows[ChareterSelection::kPlaces][ChareterSelection::kPlaces] = {
    {0, 1, 2, 3},
    {3, 0, 1, 2},
    {2, 3, 0, 1},
    {1, 2, 3, 0},
};

}  // namespace

REGISTER_SCENE(ChareterSelection, SceneVariants::none());

Scene* ChareterSelection::createScene() {
    return createSceneOf<ChareterSelection>("ChareterSelection");
}

ChareterSelection* ChareterSelection::create() {
    return createLayer<ChareterSelection>();
}

ChareterSelection::~ChareterSelection() = default;

// A `charNo` outside 1 to 4 falls back to the first row; `place` is not checked. Example: `charNo`
// 2 at `kRight` reads row 1, column 1 and gives entry 0, "Level_Girl_1".
int ChareterSelection::entryAt(int charNo, Place place) {
    const int row = (charNo >= 1 && charNo <= kPlaces) ? charNo - 1 : 0;
    return kRows[row][place];
}

bool ChareterSelection::init() {
    if (!Layer::init())
        return false;

    // Clinic selection opens on the card of `LevelNo`, so coming through here starts it at the
    // first card again.
    LevelNo = 1;

    Char_Names = {"Level_Girl_1", "Level_Front", "Level_B_1", "Level_Girl_2_f"};
    Select_Bg = Sprite::create("CharacterSelectionBg.png");
    Select_Bg->setPosition(384, 512);
    Select_Bg->setScale(1);
    addChild(Select_Bg, 0);

    for (int i = 0; i < kPlaces; ++i) {
        const std::string& name = Char_Names[i];
        SkeletonAnimation* skeleton =
            mHelper::createAnimation(name + ".json", name + ".atlas", 1.0f);
        addChild(skeleton);
        skeleton->setAnimation(0, "Idle_Without_movement", true);
        engine::log("Charater.......%d", i + 1);
        mHelper::printAllAnimation(skeleton);
        skeleton->setColor(Color3B::GRAY);
        // Skeletons keep the index of their name, so one entry from `kRows` addresses both arrays.
        Char_Skel[i] = skeleton;
    }

    Char_Skel[0]->setLocalZOrder(2);
    for (int place = 0; place < kPlaces; ++place) {
        Char_Skel[kRows[0][place]]->setPosition(kPlaceTable[place].position);
    }
    // The loop above places the patients by the first row; this call then places them by `CharNo`,
    // which can differ from 1 when the player returns from clinic selection.
    applyRow(0);

    Next_Btn = Sprite::create("Level_next.png");
    Next_Btn->setPosition(735, -300);
    addChild(Next_Btn, 0);
    Prev_Btn = Sprite::create("Level_prev.png");
    Prev_Btn->setPosition(27, -300);
    addChild(Prev_Btn, 0);
    runArrowJumpIn(Next_Btn, 0.2f);
    runArrowJumpIn(Prev_Btn, 0.2f);

    Home_Btn = Sprite::create("HomeBtn.png");
    Home_Btn->setPosition(54.5f, 959);
    addChild(Home_Btn, 0);

    // Comes last because the touch handlers use the background, arrows and home button without a
    // null check.
    addInputListeners();
    return true;
}

void ChareterSelection::applyRow(float seconds) {
    // All four are reset first: the patient leaving the front must lose its white tint, and the
    // one leaving the back its scale of 0.85.
    for (SkeletonAnimation* skeleton : Char_Skel) {
        skeleton->setScale(1.0f);
        skeleton->setColor(Color3B::GRAY);
    }
    SkeletonAnimation* front = Char_Skel[entryAt(CharNo, kFront)];
    front->setLocalZOrder(2);
    front->setColor(Color3B::WHITE);
    SkeletonAnimation* back = Char_Skel[entryAt(CharNo, kBack)];
    back->setLocalZOrder(0);
    back->setScale(kPlaceTable[kBack].scale);
    // The side places keep whatever z order they had.
    for (int place = 0; place < kPlaces; ++place) {
        placeSkeleton(Char_Skel[entryAt(CharNo, static_cast<Place>(place))],
                      kPlaceTable[place].position, seconds);
    }
}

void ChareterSelection::placeSkeleton(SkeletonAnimation* skeleton, const Vec2& place,
                                      float seconds) {
    if (seconds > 0) {
        // The target is absolute, so the skeleton ends exactly on its place wherever it starts
        // from.
        skeleton->runAction(MoveTo::create(seconds, place));
    } else {
        skeleton->setPosition(place);
    }
}

bool ChareterSelection::onTouchBegan(Touch* touch, Event*) {
    updateTouchPoint(touch);
    // Tests only the leaving mark, so the front patient and the home button still respond during a
    // turn; the arrows check for a running action themselves.
    return Select_Bg->getOpacity() != kLeavingMark;
}

void ChareterSelection::onTouchMoved(Touch* touch, Event*) {
    updateTouchPoint(touch);
}

void ChareterSelection::onTouchEnded(Touch* touch, Event*) {
    updateTouchPoint(touch);
    logTouchPoint();

    if (Next_Btn->getBoundingBox().containsPoint(TouchPoint) && runsNoAction(Select_Bg)) {
        turn(Next_Btn, +1);
    } else if (Prev_Btn->getBoundingBox().containsPoint(TouchPoint) && runsNoAction(Select_Bg)) {
        turn(Prev_Btn, -1);
    }

    // No turning guard here: the patient confirmed is the one of the new CharNo.
    if (kFrontArea.containsPoint(TouchPoint)) {
        confirm();
    } else if (Home_Btn->getBoundingBox().containsPoint(TouchPoint)) {
        pressBackButton(Select_Bg, Home_Btn, [this] { gotoback(); });
    }
}

void ChareterSelection::turn(Sprite* arrow, int direction) {
    GameSound::playTap();
    // The delay changes nothing on screen. At 0.4 s it outlasts the 0.2 s moves, so the next turn
    // starts with the patients in place.
    Select_Bg->runAction(DelayTime::create(0.4f));
    runPressPulse(arrow, 0.8f);
    engine::log(direction > 0 ? "char no %d" : "char-- no %d", CharNo);
    // Wraps within 1 to 4: forward from 4 gives (3 + 1 + 4) % 4 + 1 = 1, back from 1 gives (0 - 1
    // + 4) % 4 + 1 = 4. Adding `kPlaces` matters because the remainder of a negative number is
    // negative in C++.
    CharNo = (CharNo - 1 + direction + kPlaces) % kPlaces + 1;
    applyRow(0.2f);
    engine::log(direction > 0 ? "char 1 no %d" : "char--1 no %d", CharNo);
}

void ChareterSelection::confirm() {
    // Marked before anything else, so that a further touch cannot choose or turn again while the
    // patient walks off.
    Select_Bg->setOpacity(kLeavingMark);
    GameSound::playTap();
    Selected_Charater = CharNo;
    engine::log("Selected_Charater=%d", Selected_Charater);

    SkeletonAnimation* patient = Char_Skel[entryAt(CharNo, kFront)];
    patient->clearTracks();
    patient->setAnimation(0, "Walk", true);
    // Relative to where the patient is: from the front place it goes from y 175 down to 25.
    patient->runAction(MoveBy::create(1.0f, Vec2(0, -150)));

    replaceWithFade(1.8f, LevelScreen::createScene());
    engine::log("select charecyer %d", Selected_Charater);
}

void ChareterSelection::gotoback() {
    replaceWithFade(0.1f, Main_Screen::createScene());
}

void ChareterSelection::onKeyReleased(KeyCode code, Event*) {
    if (code == KeyCode::Back)
        leaveByBackKey(&Main_Screen::createScene);
}
