/*
 * Shows six clinic cards one at a time and starts the clinic of the card touched. `LevelNo` is the
 * state everything follows: `slide` sends the old card out, steps `LevelNo` and lets
 * `bringInCurrent` fetch the new one. A touched card goes through `startClinic`, a short wait,
 * `GotoPlay` and `createClinicScene`, which finds the factory by name in the scene registry.
 * `Level_Bg` guards the whole path, by a running delay while cards move and by its opacity once
 * the player is leaving.
 */
#include "menus/LevelScreen.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "core/GameSound.h"
#include "core/GameState.h"
#include "core/SceneRegistry.h"
#include "core/mHelper.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "menus/ChareterSelection.h"

using namespace engine;

namespace {

constexpr float kCardY = 512;
constexpr float kCardCentreX = 384;
constexpr float kCardLeftX = -400;
constexpr float kCardRightX = 1400;
constexpr uint8_t kUsable = 255;
// Opacity doubles as the enabled state of the arrows: `onTouchEnded` accepts an arrow only at
// exactly 255, so a dimmed one is also switched off.
constexpr uint8_t kDimmed = 150;

/// A picture that plays "<prefix>1.png" .. "<prefix><count>.png" for ever.
void playFramesForever(Sprite* sprite, const char* prefix, int count, float perFrame) {
    // File numbers start at 1. The smoke, with 7 pictures at 0.12 s, runs from "laser2smoke1.png"
    // to "laser2smoke7.png" and takes 0.84 s a round.
    std::vector<std::string> frames;
    for (int i = 1; i <= count; ++i)
        frames.push_back(mHelper::numbered(prefix, i) + ".png");
    sprite->runAction(RepeatForever::create(Animate::create(Animation::create(frames, perFrame))));
}

// `card` counts from 1 and `position` is relative to the card, since the picture becomes its
// child.
struct Decoration {
    int card;
    const char* picture;
    Vec2 position;
    float scale = 1;
    float rotation = 0;
};

// The scene class each card starts; clinics not built yet are not in the
// scene registry. Index = LevelNo - 1.
constexpr std::array<const char*, 5> kBodyClinicScenes{
    "Hand_Viwe", "Foot_View", "Eye_View", "Ear_View", "Nose_View",
};

// Index = the draw.
constexpr std::array<const char*, LevelScreen::kTeethScenes> kTeethSceneNames{
    "PlayArea", "Screen_2", "Screen_3", "Screen4", "Screen5", "Screen6", "Screen7", "Screen8",
};

// Card 1 has no row here: its pictures need their own z orders and running animations, so
// `addCardDecorations` builds them by hand.
const Decoration kDecorations[] = {
    {2, "Ftool1.png", {351.5f, 318.5f}},
    {2, "Ftool2.png", {288, 207.5f}},
    {2, "Ftool3.png", {135, 265.5f}},
    {2, "Ftool4_1.png", {184, 115.5f}},
    {2, "Ftool4.png", {118, 117}},
    {3, "Eyetool1.png", {387.5f, 375}},
    {3, "Eyetool2.png", {113.5f, 380.5f}},
    {4, "Eartool1.png", {379, 108}},
    {4, "thumb4_3.png", {135, 177.5f}, 1, 140},
    {4, "thumb4_2.png", {112, 211}, 1, 140},
    {4, "thumb4_1.png", {144.5f, 171}, 1, 140},
    {5, "Ntool.png", {452.5f, 392.5f}},
    {5, "Ndrop.png", {378, 273}},
    {6, "Dtool1_1.png", {199, 305.5f}},
    {6, "Dtool1.png", {313.5f, 324.5f}},
    {6, "Dtool2_1.png", {114, 113}},
    {6, "Dtool2.png", {91, 100.5f}},
};

}  // namespace

REGISTER_SCENE(LevelScreen, SceneVariants::clinicSelection());

Scene* LevelScreen::createScene() {
    return createSceneOf<LevelScreen>("LevelScreen");
}

LevelScreen* LevelScreen::create() {
    return createLayer<LevelScreen>();
}

LevelScreen::~LevelScreen() = default;

bool LevelScreen::init() {
    if (!Layer::init())
        return false;

    Level_Bg = Sprite::create("InjurySelection_bg.png");
    Level_Bg->setPosition(384, 512);
    Level_Bg->setScale(1);
    addChild(Level_Bg, 0);

    Next_Btn = Sprite::create("Level_next.png");
    Next_Btn->setPosition(700, -300);
    addChild(Next_Btn, 0);

    Prev_Btn = Sprite::create("Level_prev.png");
    Prev_Btn->setPosition(67, -300);
    Prev_Btn->setOpacity(kDimmed);
    addChild(Prev_Btn, 0);

    runArrowJumpIn(Next_Btn, 0.6f);
    runArrowJumpIn(Prev_Btn, 0.6f);

    for (int clinic = 1; clinic <= kClinics; ++clinic) {
        Sprite* card = Sprite::create(mHelper::numbered("Level_Thumb_%d.png", clinic));
        // Cards before the current one wait on the left, the current and later ones on the right.
        // With `LevelNo` 3, cards 1 and 2 stand at -400 and cards 3 to 6 at 1400, so each comes in
        // from the side its arrow suggests.
        card->setPosition(clinic < LevelNo ? kCardLeftX : kCardRightX, kCardY);
        addChild(card, 0);
        Level_Thumb[clinic - 1] = card;

        Sprite* title = Sprite::create(mHelper::numbered("Main_Level_thumb_%d.png", clinic));
        title->setPosition(384, 892);
        title->setAnchorPoint(Vec2(0.5f, 1));
        // Height 0 hides the title. With the anchor on its top edge it unfolds downwards when the
        // y scale grows to 1.
        title->setScale(1, 0);
        addChild(title, 0);
        Level_Title[clinic - 1] = title;
    }

    addCardDecorations();

    // Guards the array accesses below, which use `LevelNo - 1` as index.
    if (LevelNo >= 1 && LevelNo <= kClinics) {
        Sprite* card = Level_Thumb[LevelNo - 1];
        // The wait of 0.6 s and the move of 0.5 s end at 1.1 s, the length of the delay on
        // `Level_Bg` below; change them together.
        card->runAction(Sequence::create(DelayTime::create(0.6f),
                                         MoveTo::create(0.5f, Vec2(kCardCentreX, kCardY))));
        Level_Title[LevelNo - 1]->runAction(
            Sequence::create(DelayTime::create(0.6f), ScaleTo::create(0.5f, 1, 1)));
    }

    // No touch before the cards have arrived.
    Level_Bg->runAction(DelayTime::create(1.1f));

    Back_Btn = Sprite::create("View_Next.png");
    Back_Btn->setFlippedX(true);
    Back_Btn->setPosition(54.5f, 959);
    addChild(Back_Btn, 0);

    // Set from `LevelNo` rather than assuming the first card, and replaces the opacity given to
    // `Prev_Btn` above.
    Prev_Btn->setOpacity(LevelNo <= 1 ? kDimmed : kUsable);
    Next_Btn->setOpacity(LevelNo >= kClinics ? kDimmed : kUsable);

    addInputListeners();
    return true;
}

void LevelScreen::addCardDecorations() {
    Sprite* hand = Level_Thumb[0];
    Sprite* handPicture = Sprite::create("hand1.png");
    handPicture->setPosition(382, 350);
    hand->addChild(handPicture, 0);

    Sprite* smoke = Sprite::create("laser2smoke1.png");
    smoke->setPosition(199.5f, 173);
    smoke->setScale(0.3f);
    smoke->setAnchorPoint(Vec2(0.5f, 0));
    // Added first, yet z order 4 keeps the smoke in front of the laser at 1 and the cleaner at 2.
    hand->addChild(smoke, 4);
    playFramesForever(smoke, "laser2smoke%d", 7, 0.12f);

    Sprite* laser = Sprite::create("Eye_laser2ani1.png");
    laser->setPosition(191.5f, 159);
    laser->setScale(0.3f);
    hand->addChild(laser, 1);
    playFramesForever(laser, "Eye_laser2ani%d", 11, 0.2f);

    Sprite* cleaner = Sprite::create("Clean_Use_3.png");
    cleaner->setPosition(148.5f, 84.5f);
    cleaner->setScale(0.5f);
    hand->addChild(cleaner, 2);

    for (const Decoration& decoration : kDecorations) {
        Sprite* sprite = Sprite::create(decoration.picture);
        sprite->setPosition(decoration.position);
        sprite->setScale(decoration.scale);
        sprite->setRotation(decoration.rotation);
        // As children the pictures travel with their card, so sliding only has to move the card
        // itself.
        Level_Thumb[decoration.card - 1]->addChild(sprite, 0);
    }
}

bool LevelScreen::onTouchBegan(Touch* touch, Event*) {
    updateTouchPoint(touch);
    // Refusing the touch here drops it whole, so the back button is also dead while cards slide.
    return Level_Bg->getOpacity() == kUsable && runsNoAction(Level_Bg);
}

void LevelScreen::onTouchMoved(Touch* touch, Event*) {
    updateTouchPoint(touch);
}

void LevelScreen::onTouchEnded(Touch* touch, Event*) {
    updateTouchPoint(touch);
    logTouchPoint();

    // The background is tested again because an action may have started on it since the touch was
    // accepted.
    if (Next_Btn->getBoundingBox().containsPoint(TouchPoint) && runsNoAction(Level_Bg) &&
        Next_Btn->getOpacity() == kUsable) {
        slide(+1);
    } else if (Prev_Btn->getBoundingBox().containsPoint(TouchPoint) && runsNoAction(Level_Bg) &&
               Prev_Btn->getOpacity() == kUsable) {
        slide(-1);
    } else if (Back_Btn->getBoundingBox().containsPoint(TouchPoint)) {
        pressBackButton(Level_Bg, Back_Btn, [this] { gotoback(); });
    } else {
        for (Sprite* card : Level_Thumb) {
            if (card->getBoundingBox().containsPoint(TouchPoint) && runsNoAction(Level_Bg)) {
                // The card passed on only gets the press pulse; the clinic is chosen by `LevelNo`.
                startClinic(card);
                break;
            }
        }
    }
}

void LevelScreen::slide(int direction) {
    const bool toNext = direction > 0;
    Sprite* pressed = toNext ? Next_Btn : Prev_Btn;
    Sprite* opposite = toNext ? Prev_Btn : Next_Btn;
    GameSound::playTap();
    // Holds off touches for 0.6 s, a little longer than the 0.5 s card moves.
    Level_Bg->runAction(DelayTime::create(0.6f));
    runPressPulse(pressed, 0.8f);

    // The current card leaves on the side the next one does not come from.
    const float outX =
        toNext ? kCardLeftX : Director::getInstance()->getWinSize().width - kCardLeftX;
    // Must run before `LevelNo` changes below. `kCardLeftX` is negative, so going back the card
    // leaves to the window width plus 400, for example 1168 on a width of 768; it is then on the
    // right, where the next forward slide expects it.
    Level_Thumb[LevelNo - 1]->runAction(
        EaseSineOut::create(MoveTo::create(0.5f, Vec2(outX, kCardY))));
    Level_Title[LevelNo - 1]->runAction(ScaleTo::create(0.2f, 1, 0));

    LevelNo += direction;
    // After a step there is a card on the side just left, so that arrow is usable again. Going
    // from 5 to 6 dims `Next_Btn`, and the dimmed arrow is what keeps `LevelNo` within 1 to 6.
    opposite->setOpacity(kUsable);
    if (LevelNo == (toNext ? kClinics : 1))
        pressed->setOpacity(kDimmed);
    bringInCurrent();
}

void LevelScreen::bringInCurrent() {
    Level_Thumb[LevelNo - 1]->runAction(
        EaseSineOut::create(MoveTo::create(0.5f, Vec2(kCardCentreX, kCardY))));
    // The 0.2 s wait lets the old title fold away first; with 0.3 s of unfolding the title is
    // ready together with the card at 0.5 s.
    Level_Title[LevelNo - 1]->runAction(
        Sequence::create(DelayTime::create(0.2f), ScaleTo::create(0.3f, 1, 1)));
}

void LevelScreen::startClinic(Sprite* card) {
    Level_Bg->setOpacity(kLeavingMark);
    runPressPulse(card, 0.8f);
    GameSound::playTap();
    // Outlasts the 0.2 s until `GotoPlay`, so if that finds no scene and lifts the mark, touches
    // stay refused for about another 0.8 s.
    Level_Bg->runAction(DelayTime::create(1.0f));
    scheduleOnce([this](float) { GotoPlay(); }, 0.2f, "GotoPlay");
}

void LevelScreen::GotoPlay() {
    mHelper::showFullScreenAd();
    Scene* clinic = createClinicScene();
    if (!clinic) {
        // Nothing to go to: give the player the screen back instead of
        // leaving every later touch refused by the leaving mark.
        Level_Bg->setOpacity(kUsable);
        return;
    }
    replaceWithFade(0.2f, clinic);
}

Scene* LevelScreen::createClinicScene() {
    const char* name = nullptr;
    // The teeth scene is drawn anew on each call, so a repeated start can lead to a different one.
    if (LevelNo == kTeethClinic) {
        name = teethSceneName(drawTeethScene());
    } else {
        name = clinicSceneName(LevelNo);
        if (name && !SceneRegistry::find(name))
            engine::log("clinic %d is not built yet", LevelNo);
    }
    // A level outside 1 to 6, a name without a factory and a factory that returns null all end in
    // null, which `GotoPlay` handles in one place.
    const SceneFactory factory = name ? SceneRegistry::factoryOf(name) : nullptr;
    return factory ? factory() : nullptr;
}

// Level 5 reads index 4, "Nose_View"; level 6 gives null because the teeth have their own table.
const char* LevelScreen::clinicSceneName(int levelNo) {
    if (levelNo < 1 || levelNo > static_cast<int>(kBodyClinicScenes.size()))
        return nullptr;
    return kBodyClinicScenes[static_cast<size_t>(levelNo - 1)];
}

const char* LevelScreen::teethSceneName(int draw) {
    if (draw < 0 || draw >= kTeethScenes)
        return nullptr;
    return kTeethSceneNames[static_cast<size_t>(draw)];
}

int LevelScreen::drawTeethScene() {
    // The mask yields 0 to 7 and so depends on `kTeethScenes` being 8: a random 13 gives 5, which
    // is "Screen6".
    return static_cast<int>(engine::random().next() & 7u);
}

void LevelScreen::gotoback() {
    replaceWithFade(0.1f, ChareterSelection::createScene());
}

void LevelScreen::onKeyReleased(KeyCode code, Event*) {
    // Passes the function, not a finished scene, so nothing is built before the helper calls it.
    if (code == KeyCode::Back)
        leaveByBackKey(&ChareterSelection::createScene);
}
