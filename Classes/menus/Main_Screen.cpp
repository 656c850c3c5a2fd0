/*
 * Runs the title screen: sound and music switches act when a touch begins, while the character,
 * the title and the play button act when it ends. `Main_Bg` holds the shared state: a delay
 * running on it keeps character and title from being started again, and its opacity at
 * `kLeavingMark` refuses all touches once play is pressed. Play ignores the delay, so the player
 * can leave in the middle of an animation; `GotoPlay` then follows after 0.5 s.
 */
#include "menus/Main_Screen.h"

#include "core/GameApp.h"
#include "core/GameSound.h"
#include "core/GameState.h"
#include "core/SceneRegistry.h"
#include "core/mHelper.h"
#include "engine/action/Composites.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveActions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "menus/ChareterSelection.h"

using namespace engine;

namespace {

// Fixed rectangles of x, y, width and height in scene coordinates: the character answers from x 40
// to 391 and y 139.5 to 678.5, whatever its pose.
const Rect kCharacterArea(40, 139.5f, 351, 539);
const Rect kTitleArea(146.5f, 812.5f, 500, 272);
constexpr const char* kTitleSound = "TitleSound.mp3";

}  // namespace

REGISTER_SCENE(Main_Screen, SceneVariants::none());

Scene* Main_Screen::createScene() {
    return createSceneOf<Main_Screen>("Main_Screen");
}

Main_Screen* Main_Screen::create() {
    return createLayer<Main_Screen>();
}

Main_Screen::~Main_Screen() = default;

bool Main_Screen::init() {
    if (!Layer::init())
        return false;

    // Both values carry over between screens, so coming back to the title makes character
    // selection open with the first patient in front again.
    CharNo = 1;
    LevelNo = 1;

    Main_Bg = mHelper::addSprite(this, "Mainbg.png", Vec2(384, 512));
    Main_Bg->setScale(1);
    Play_Btn = mHelper::addSprite(this, "PlayMain.png", Vec2(610.5f, 376.5f));
    // The flags read the other way round from what one may expect: true means switched off, hence
    // "mute.png" and "musicoff.png".
    Sound_Btn =
        mHelper::addSprite(this, isSoundOnOff ? "mute.png" : "sound.png", Vec2(535, 238.5f));
    Music_Btn =
        mHelper::addSprite(this, isMusicOnOff ? "musicoff.png" : "musicon.png", Vec2(691, 238.5f));
    engine::log("1");

    Main_Char = mHelper::createAnimation("Main_screen.json", "Main_screen.atlas", 1.0f);
    Main_Char->setPosition(217.5f, -180);
    addChild(Main_Char, 0);
    mHelper::printAllAnimation(Main_Char);
    Main_Char->setAnimation(0, "Idle", true);
    engine::log("2");

    Title_Anim = mHelper::createAnimation("title1.json", "title1.atlas", 1.0f);
    Title_Anim->setPosition(407, 709);
    addChild(Title_Anim, 0);
    mHelper::printAllAnimation(Title_Anim);
    // Both go on track 0, so "Idle" starts to loop once "Entry" has played through.
    Title_Anim->addAnimation(0, "Entry", false, 0);
    Title_Anim->addAnimation(0, "Idle", true, 0);
    engine::log("3");

    // Applied before the title sound is played below; the picture returned replaces the one chosen
    // at creation.
    Sound_Btn->setTexture(GameSound::applySoundSwitch());
    Music_Btn->setTexture(GameSound::applyMusicSwitch());

    GameSound::playEffect(kTitleSound);
    engine::log("4");

    addInputListeners();
    return true;
}

bool Main_Screen::onTouchBegan(Touch* touch, Event*) {
    updateTouchPoint(touch);
    if (Main_Bg->getOpacity() == kLeavingMark)
        return false;

    // The press pulse runs on the button itself, so a second press is ignored until it ends, and
    // each switch is held off separately.
    if (Sound_Btn->getBoundingBox().containsPoint(TouchPoint) && runsNoAction(Sound_Btn)) {
        pressSwitch(Sound_Btn);
        Sound_Btn->setTexture(GameSound::toggleSoundSwitch());
    } else if (Music_Btn->getBoundingBox().containsPoint(TouchPoint) && runsNoAction(Music_Btn)) {
        pressSwitch(Music_Btn);
        Music_Btn->setTexture(GameSound::toggleMusicSwitch());
    }
    return true;
}

void Main_Screen::pressSwitch(Sprite* button) {
    // Has to come before the tap sound, which it would otherwise cut off.
    GameSound::stopAllEffects();
    GameSound::playTap();
    runPressPulse(button, 0.8f);
}

void Main_Screen::onTouchMoved(Touch* touch, Event*) {
    updateTouchPoint(touch);
}

void Main_Screen::onTouchEnded(Touch* touch, Event*) {
    updateTouchPoint(touch);
    logTouchPoint();

    if (kCharacterArea.containsPoint(TouchPoint) && runsNoAction(Main_Bg)) {
        GameSound::playEffect("Femal_Laught.mp3");
        // Without clearing, "Tap2" would only queue up behind the running "Idle" instead of
        // answering the touch at once.
        Main_Char->clearTracks();
        Main_Char->addAnimation(0, "Tap2", false, 0);
        Main_Char->addAnimation(0, "Idle", true, 0);
        // Keeps the character and the title quiet until "Tap2" has played.
        Main_Bg->runAction(DelayTime::create(1.67f));
    } else if (kTitleArea.containsPoint(TouchPoint) && runsNoAction(Main_Bg)) {
        GameSound::stopAllEffects();
        GameSound::playEffect(kTitleSound);
        Title_Anim->clearTracks();
        Title_Anim->addAnimation(0, "Tap", false, 0);
        Title_Anim->addAnimation(0, "Idle", true, 0);
        // The same guard as for the character, here 1.33 s for "Tap"; as both use `Main_Bg`,
        // either animation holds off the other.
        Main_Bg->runAction(DelayTime::create(1.33f));
    } else if (Play_Btn->getBoundingBox().containsPoint(TouchPoint)) {
        // The leaving mark: every later touch is refused in onTouchBegan.
        Main_Bg->setOpacity(kLeavingMark);
        GameSound::stopAllEffects();
        GameSound::playTap();
        runPressPulse(Play_Btn, 0.8f);
        // The wait leaves time to see the press pulse before the scene changes.
        scheduleOnce([this](float) { GotoPlay(); }, 0.5f, "GotoPlay");
    }
}

void Main_Screen::onKeyReleased(KeyCode code, Event*) {
    if (code != KeyCode::Back)
        return;
    GameSound::playTap();
    // There is no earlier screen to return to, so the key asks the app for its exit popup, and
    // does nothing more when no app instance exists.
    if (GameApp* app = GameApp::getInstance())
        app->ExitPopUp();
}

void Main_Screen::GotoPlay() {
    // A null scene never reaches the director. The change is immediate, without the fade used
    // between the selection screens.
    if (Scene* selection = ChareterSelection::createScene()) {
        Director::getInstance()->replaceScene(selection);
    }
}
