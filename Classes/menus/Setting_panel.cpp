/*
 * Builds five menu items stacked on one spot and lets four of them hop out in a row and back in
 * behind the settings button. Each tap arrives in menuItemFunction(), which drops it while the
 * sound button is still animating and otherwise picks the action by the item's tag. Panel_State
 * tells toggleRow() which way to move the row: 0 is folded, 1 is unfolded. The sound and music
 * pictures come from GameSound, which returns the one to show each time a switch is applied or
 * toggled.
 */
#include "menus/Setting_panel.h"

#include <array>

#include "core/GameSound.h"
#include "core/GameState.h"
#include "core/mHelper.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "menus/LevelScreen.h"

using namespace engine;

namespace {

enum Tag { kSetting = 1001, kLevel = 1002, kSound = 1003, kShare = 1004, kMusic = 1005 };

constexpr float kRestScale = 0.8f;
constexpr float kJumpTime = 0.2f;
constexpr float kJumpHeight = 25;

/// Four hops of `step` along a wave: up, down, up, down.
std::vector<FiniteTimeAction*> wave(float step) {
    std::vector<FiniteTimeAction*> hops;
    for (int i = 0; i < 2; ++i) {
        // Each hop moves by the full step, so a wave covers four steps in 0.8 seconds: a step of
        // 87 ends 348 away.
        hops.push_back(JumpBy::create(kJumpTime, Vec2(step, 0), kJumpHeight, 1));
        hops.push_back(JumpBy::create(kJumpTime, Vec2(step, 0), -kJumpHeight, 1));
    }
    return hops;
}

// The item stays hidden through its delay and appears just as the first hop starts.
void unfold(Node* item, float delay, float step) {
    std::vector<FiniteTimeAction*> parts{DelayTime::create(delay), Show::create()};
    for (FiniteTimeAction* hop : wave(step))
        parts.push_back(hop);
    item->runAction(Sequence::create(parts));
}

// The negated step retraces the distance of unfold(), so the item ends where it started. Hide
// comes last to keep the way back visible.
void fold(Node* item, float delay, float step) {
    std::vector<FiniteTimeAction*> parts{DelayTime::create(delay)};
    for (FiniteTimeAction* hop : wave(-step))
        parts.push_back(hop);
    parts.push_back(Hide::create());
    item->runAction(Sequence::create(parts));
}

// Both states get the same picture, so a pressed item looks no different; the pulse shows the
// press instead.
void setPicture(MenuItemImage* item, const char* picture) {
    item->setNormalImage(Sprite::create(picture));
    item->setSelectedImage(Sprite::create(picture));
}

}  // namespace

Setting_panel* Setting_panel::create() {
    return createLayer<Setting_panel>();
}

Setting_panel::~Setting_panel() = default;

MenuItemImage* Setting_panel::makeItem(const char* picture, int tag) {
    MenuItemImage* item =
        MenuItemImage::create(picture, picture, [this](Ref* sender) { menuItemFunction(sender); });
    item->setTag(tag);
    return item;
}

bool Setting_panel::init() {
    if (!Layer::init())
        return false;

    const Size window = Director::getInstance()->getWinSize();
    // A square window counts as portrait, because the comparison is strict.
    Is_Landscape = window.width > window.height;
    const Vec2 settingOffset = Is_Landscape ? Vec2(-460, 330) : Vec2(-340, 467);

    Setting_Btn = makeItem("setting.png", kSetting);
    Level_Btn = makeItem("level.png", kLevel);
    Sound_Btn = makeItem("sound.png", kSound);
    Music_Btn = makeItem("musicon.png", kMusic);
    Music_Btn->setVisible(false);
    Share_Btn = makeItem("share.png", kShare);

    // All five share one position, which is what lets the folded row lie at the settings button.
    // That button is added last.
    const std::array<MenuItemImage*, 5> items{Level_Btn, Sound_Btn, Music_Btn, Share_Btn,
                                              Setting_Btn};
    for (MenuItemImage* item : items) {
        item->setPosition(settingOffset);
        item->setScale(kRestScale);
    }
    Setting_Menu = Menu::createWithArray({items.begin(), items.end()});
    addChild(Setting_Menu);

    setPicture(Sound_Btn, GameSound::applySoundSwitch());
    setPicture(Music_Btn, GameSound::applyMusicSwitch());

    // Matches Panel_State 0: a folded item is neither seen nor tapped.
    for (MenuItemImage* item : {Level_Btn, Sound_Btn, Share_Btn, Music_Btn}) {
        item->setEnabled(false);
        item->setVisible(false);
    }
    Panel_State = 0;

    addKeyListener();
    return true;
}

// The back key belongs to the scene that carries the panel.
void Setting_panel::onKeyReleased(KeyCode, Event*) {}

void Setting_panel::menuItemFunction(Ref* sender) {
    // Every fold, unfold and sound pulse keeps Sound_Btn busy: the whole
    // panel waits for it.
    if (!runsNoAction(Sound_Btn))
        return;
    GameSound::playTap();

    auto* item = dynamic_cast<Node*>(sender);
    // A sender that is not a Node gets tag 0, which no item uses, and ends in the default case.
    switch (item ? item->getTag() : 0) {
        case kSetting:
            // A share pulse runs on Share_Btn alone and passes the test above, so it is checked
            // here before the row starts to move that button.
            if (runsNoAction(Share_Btn))
                toggleRow();
            break;
        case kLevel:
            leaveToClinicSelection();
            break;
        case kSound:
            pulse(Sound_Btn);
            setPicture(Sound_Btn, GameSound::toggleSoundSwitch());
            break;
        case kMusic:
            pulse(Music_Btn);
            setPicture(Music_Btn, GameSound::toggleMusicSwitch());
            break;
        case kShare:
            pulse(Share_Btn);
            shareScreenshot();
            break;
        default:
            break;
    }
}

void Setting_panel::toggleRow() {
    struct RowItem {
        MenuItemImage* item;
        float delay;
        float step;
    };
    // The four steps of each wave spread the row almost evenly: 348, 264, 176 and 88 from the
    // settings button. The item with the farthest to go starts first.
    const std::array<RowItem, 4> row{{
        {Share_Btn, 0.05f, 87},
        {Music_Btn, 0.1f, 66},
        {Sound_Btn, 0.15f, 44},
        {Level_Btn, 0.2f, 22},
    }};

    pulse(Setting_Btn);
    if (Panel_State == 1) {
        // Must come before the loop, since it would also cancel a fold already started. A pulse
        // cut short can leave the button at any scale, so the resting one is set again.
        Level_Btn->stopAllActions();
        Level_Btn->setScale(kRestScale);
        for (const RowItem& entry : row) {
            // Taps are refused at once, while the item is still on its way back.
            entry.item->setEnabled(false);
            fold(entry.item, entry.delay, entry.step);
        }
        Panel_State = 0;
    } else {
        for (const RowItem& entry : row) {
            unfold(entry.item, entry.delay, entry.step);
            entry.item->setEnabled(true);
        }
        Panel_State = 1;
    }
}

void Setting_panel::leaveToClinicSelection() {
    // The first tap is cut off here, so exactly one is heard.
    GameSound::stopAllEffects();
    GameSound::playTap();
    Level_Btn->stopAllActions();
    Level_Btn->setScale(1.0f);
    pulse(Level_Btn);
    replaceWithFade(0.4f, LevelScreen::createScene());
}

void Setting_panel::pulse(MenuItemImage* item) {
    // Up to full size and back to where the items rest.
    runPressPulse(item, 1.0f, kRestScale);
}

void Setting_panel::shareScreenshot() {
    Node* scene = getParent();
    if (!scene)
        return;
    const Size window = Director::getInstance()->getWinSize();
    RenderTexture* shot =
        RenderTexture::create(static_cast<int>(window.width), static_cast<int>(window.height));
    shot->setPosition(window.width / 2, window.height / 2);

    shot->begin();
    // The panel is itself a child of the scene being drawn, so its menu would appear in the
    // picture. It is hidden just for this visit and shown again straight after.
    Setting_Menu->setVisible(false);
    scene->visit();
    Setting_Menu->setVisible(true);
    shot->end();

    const std::string& writable = FileUtils::instance().getWritablePath();
    engine::log("Path is => %s", writable.c_str());
    // The host reads the file, so it is asked only once the file is complete.
    shot->saveToFile("Image_Save.png", true,
                     [](RenderTexture*, const std::string&) { mHelper::shareImage(); });
}
