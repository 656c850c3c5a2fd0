/*
 * Tests the fold-out settings row inside a small host scene that records the touches the panel
 * lets through. A tap on the settings button unfolds or folds the row, and getPanelState() turns
 * to 1 or 0 at the tap, while the buttons need about a second to arrive. Most tests call start()
 * first, which fills host_, and then openRow(), because the other four buttons take touches only
 * when unfolded. The sound and music flags are globals, so a second panel shows the state the
 * first one left. The share test goes further and compares the saved picture's pixels with the
 * rendered frame.
 */
#include <string>
#include <vector>

#include "core/GameApp.h"
#include "engine/director/GLView.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "game/core/GameFixture.h"
#include "menus/Setting_panel.h"

using engine::Color4B;
using engine::MenuItemImage;
using engine::Vec2;
using tendwell::testing::GameTest;

namespace {

const Vec2 kSetting(44, 979);
const Vec2 kLevel(132, 979);
const Vec2 kSound(220, 979);
const Vec2 kMusic(308, 979);
const Vec2 kShare(392, 979);

/// A play scene in miniature: a background, the panel at z 15, and a note of
/// every touch that reaches the scene itself.
class PanelHost : public SceneBase {
public:
    static engine::Scene* createScene() { return createSceneOf<PanelHost>("PanelHost"); }
    static PanelHost* create() { return createLayer<PanelHost>(); }

    bool init() override {
        if (!Layer::init())
            return false;
        auto* background = engine::Sprite::create("Mainbg.png");
        background->setPosition(384, 512);
        addChild(background, 0);
        panel = Setting_panel::create();
        // The layer's child list keeps the panel; the panel member only points to it for the
        // tests.
        addChild(panel, 15);
        addInputListeners();
        return true;
    }
    bool onTouchBegan(engine::Touch* touch, engine::Event*) override {
        // Runs only for touches that no panel button has taken, so the length of this list tells
        // what fell through.
        touches.push_back(updateTouchPoint(touch));
        return true;
    }

    Setting_panel* panel = nullptr;
    std::vector<Vec2> touches;
};

// Returns the texture name of the item's normal image, or an empty string if that image is not a
// sprite.
std::string picture(MenuItemImage* item) {
    auto* sprite = dynamic_cast<engine::Sprite*>(item->getNormalImage());
    return sprite ? sprite->getTextureName() : "";
}

class SettingPanelTest : public GameTest {
protected:
    PanelHost* start() {
        harness.runScene(PanelHost::createScene());
        host_ = harness.layer<PanelHost>();
        return host_;
    }
    // Valid only after start(); before it host_ is null.
    Setting_panel* panel() const { return host_->panel; }
    void openRow() {
        harness.tap(kSetting);
        // Unfolding takes about a second, and until it ends the row answers no tap.
        harness.runFor(1.1f);
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_EQ(panel()->getPanelState(), 1);
    }
    /// The frame's pixel at a design point (the frame's first row is the bottom).
    static Color4B framePixel(Vec2 point) {
        // Uses design coordinates directly as pixel indices with the fraction cut off, which fits
        // a frame as large as the design area.
        return engine::Director::getInstance()->getRenderer()->getFrameTarget()->pixelAt(
            static_cast<int>(point.x), static_cast<int>(point.y));
    }

    GameApp app;
    PanelHost* host_ = nullptr;
};

TEST_F(SettingPanelTest, ClosedOnlyTheSettingsButtonTakesTouches) {
    PanelHost* host = start();
    for (MenuItemImage* item : {panel()->getLevelBtn(), panel()->getSoundBtn(),
                                panel()->getMusicBtn(), panel()->getShareBtn()}) {
        EXPECT_FALSE(item->isVisible());
        EXPECT_FALSE(item->isEnabled());
    }
    // These are the places where the level and share buttons will stand once the row is open.
    harness.tap(kLevel);
    harness.tap(kShare);
    EXPECT_EQ(host->touches.size(), 2u);  // fell through to the scene

    harness.tap(kSetting);
    // Still 2, so the panel kept this touch to itself.
    EXPECT_EQ(host->touches.size(), 2u);
    EXPECT_EQ(panel()->getPanelState(), 1);
    EXPECT_TRUE(harness.unknownAssets().empty());
}

TEST_F(SettingPanelTest, ATouchBegunOnAButtonNeverReachesTheScene) {
    PanelHost* host = start();
    // Starts on the button and ends far away from it: what counts is where the touch began, not
    // where it was released.
    harness.drag(kSetting, Vec2(400, 500), 3);
    EXPECT_TRUE(host->touches.empty());
}

TEST_F(SettingPanelTest, UnfoldsTheRowAlongAWaveAndFoldsItBack) {
    start();
    harness.tap(kSetting);
    harness.runFor(0.5f);
    // Half way: the row is out of line with the settings button, riding its waves.
    EXPECT_GT(panel()->getShareBtn()->getPositionX(), -340);
    // 0.5 + 0.6 = 1.1 s since the tap, when the row has come to rest.
    harness.runFor(0.6f);

    engine::Menu* menu = panel()->getSettingMenu();
    const std::vector<std::pair<MenuItemImage*, Vec2>> row{{panel()->getLevelBtn(), kLevel},
                                                           {panel()->getSoundBtn(), kSound},
                                                           {panel()->getMusicBtn(), kMusic},
                                                           {panel()->getShareBtn(), kShare}};
    for (const auto& [item, where] : row) {
        // Item positions are relative to the menu, so they are converted before being compared
        // with the screen points used for tapping.
        const Vec2 onScreen = menu->convertToWorldSpace(item->getPosition());
        EXPECT_NEAR(onScreen.x, where.x, 0.01);
        EXPECT_NEAR(onScreen.y, where.y, 0.01);
        EXPECT_TRUE(item->isVisible());
        EXPECT_TRUE(item->isEnabled());
    }

    harness.tap(kSetting);
    // The state changes with the tap itself; the buttons are hidden and disabled by the time
    // folding ends.
    EXPECT_EQ(panel()->getPanelState(), 0);
    harness.runFor(1.1f);
    for (const auto& entry : row) {
        MenuItemImage* item = entry.first;
        EXPECT_FALSE(item->isVisible());
        EXPECT_FALSE(item->isEnabled());
        // Folded, each button lies at the settings button's x of 44.
        EXPECT_NEAR(menu->convertToWorldSpace(item->getPosition()).x, kSetting.x, 0.01);
    }
}

TEST_F(SettingPanelTest, TouchesWhileTheRowMovesAreIgnored) {
    start();
    harness.tap(kSetting);
    harness.runFor(0.5f);
    harness.tap(kSetting);
    EXPECT_EQ(panel()->getPanelState(), 1);
    // Only the opening tap was heard: a tap while the row moves is silent as well as ignored.
    EXPECT_EQ(effectsPlayed("tap.mp3").size(), 1u);
    harness.runFor(0.6f);
    harness.tap(kSetting);
    EXPECT_EQ(panel()->getPanelState(), 0);
}

TEST_F(SettingPanelTest, LevelButtonPlaysOneTapAndLeavesForClinicSelection) {
    start();
    openRow();
    // A looped effect, so its end can only come from the level button.
    const unsigned loop = audio->playEffect("Bg.mp3", true, 1, 0, 1);
    harness.tap(kLevel);
    EXPECT_FALSE(audio->isEffectPlaying(loop));
    // The button's own tap survives, so the other effects must be stopped before it is played.
    EXPECT_EQ(playingCount("tap.mp3"), 1);
    harness.step();
    auto* fade = dynamic_cast<engine::TransitionFade*>(harness.runningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.4f);
    harness.runFor(0.5f);
    EXPECT_EQ(sceneName(), "LevelScreen");
}

TEST_F(SettingPanelTest, SoundSwitchMutesEffectsAndANewPanelShowsIt) {
    start();
    openRow();
    harness.tap(kSound);
    EXPECT_TRUE(isSoundOnOff);
    EXPECT_EQ(picture(panel()->getSoundBtn()), "mute.png");
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0);

    audio->setEffectsVolume(1);  // as if something else had changed it
    // Not added to any scene: creating it is enough to pick the picture and set the volume from
    // the global flag.
    Setting_panel* another = Setting_panel::create();
    EXPECT_EQ(picture(another->getSoundBtn()), "mute.png");
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0);
    // The open state belongs to each panel; a new one starts closed although the first is
    // unfolded.
    EXPECT_EQ(another->getPanelState(), 0);

    // Lets the button's pulse run out, so that the second tap is accepted.
    harness.runFor(0.45f);
    harness.tap(kSound);
    EXPECT_FALSE(isSoundOnOff);
    EXPECT_EQ(picture(panel()->getSoundBtn()), "sound.png");
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1);
}

TEST_F(SettingPanelTest, MusicSwitchMutesMusicAndANewPanelShowsIt) {
    start();
    openRow();
    harness.tap(kMusic);
    EXPECT_TRUE(isMusicOnOff);
    EXPECT_EQ(picture(panel()->getMusicBtn()), "musicoff.png");
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0);

    Setting_panel* another = Setting_panel::create();
    // The picture comes from isMusicOnOff, which the first panel's button has just set.
    EXPECT_EQ(picture(another->getMusicBtn()), "musicoff.png");

    harness.runFor(0.45f);
    harness.tap(kMusic);
    EXPECT_FALSE(isMusicOnOff);
    EXPECT_EQ(picture(panel()->getMusicBtn()), "musicon.png");
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.2f);
}

TEST_F(SettingPanelTest, SharesAScreenshotWithoutThePanelOnceTheFileIsWritten) {
    start();
    openRow();
    const std::string file = engine::FileUtils::instance().getWritablePath() + "Image_Save.png";
    // Gets one entry per share request: whether the file could be read and held data at that very
    // moment.
    std::vector<bool> fileThereWhenAsked;
    host->setObserver([&](const engine::HostRequest& request) {
        if (request.methodName == "ShowShareDailog") {
            std::vector<uint8_t> bytes;
            fileThereWhenAsked.push_back(engine::FileUtils::readFile(file, bytes) &&
                                         !bytes.empty());
        }
    });
    // Draws a frame with the row at rest, so the pixel read next shows the settings button.
    harness.step();
    const Color4B buttonOnScreen = framePixel(kSetting);

    harness.tap(kShare);
    EXPECT_TRUE(harness.logged("Path is => " + engine::FileUtils::instance().getWritablePath()));
    // The picture is taken and written over the following frames, not during the tap.
    harness.steps(3);
    // One entry means one request, and true means that the file was complete enough to read before
    // the host was asked.
    EXPECT_EQ(fileThereWhenAsked, std::vector<bool>{true});

    std::vector<uint8_t> png;
    ASSERT_TRUE(engine::FileUtils::readFile(file, png));
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::string error;
    ASSERT_TRUE(engine::decodePng(png.data(), png.size(), width, height, pixels, error)) << error;
    ASSERT_EQ(width, 768);
    ASSERT_EQ(height, 1024);
    auto shot = [&](Vec2 point) {  // the file is upright: first row = top
        // Turns the upward y into a row from the top, then into a byte offset at 4 bytes a pixel.
        // For (44, 979) the row is 1023 - 979 = 44 and the offset is (44 * 768 + 44) * 4 = 135344.
        const size_t at = (static_cast<size_t>(1024 - 1 - static_cast<int>(point.y)) * 768 +
                           static_cast<size_t>(point.x)) *
                          4;
        return Color4B{pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    };

    // Hides the panel so the next frame shows the bare scene, which is what the saved picture
    // should contain.
    panel()->setVisible(false);
    harness.step();
    for (Vec2 where : {kSetting, kLevel, kShare}) {
        EXPECT_EQ(shot(where), framePixel(where)) << where.x;  // the scene behind
    }
    // Without this the comparison above could pass merely because the button and the background
    // had the same colour there.
    EXPECT_NE(framePixel(kSetting), buttonOnScreen);  // the button does show on screen
    // The menu has its own visibility flag, apart from the panel's that was cleared above; it must
    // be on again after the picture was taken.
    EXPECT_TRUE(panel()->getSettingMenu()->isVisible());
}

class SettingPanelLandscape : public SettingPanelTest {
protected:
    // Runs before the test body, so the panel is built for 1024 by 768 and places itself by that
    // size.
    void SetUp() override {
        engine::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(
            1024, 768, engine::ResolutionPolicy::EXACT_FIT);
    }
};

TEST_F(SettingPanelLandscape, PutsTheSettingsButtonInTheTopLeftCorner) {
    start();
    const Vec2 onScreen =
        panel()->getSettingMenu()->convertToWorldSpace(panel()->getSettingBtn()->getPosition());
    EXPECT_NEAR(onScreen.x, 52, 0.01);
    EXPECT_NEAR(onScreen.y, 714, 0.01);
    // The tap shows that the button's touch area has moved along with its picture.
    harness.tap(Vec2(52, 714));
    EXPECT_EQ(panel()->getPanelState(), 1);
}

TEST_F(SettingPanelTest, LeavesTheBackKeyToTheScene) {
    start();
    // Forgets the sounds made so far, so any call found at the end comes from the back key or the
    // second after it.
    audio->clear();
    harness.keyBack();
    harness.runFor(1);
    EXPECT_EQ(sceneName(), "PanelHost");
    EXPECT_TRUE(audio->calls().empty());
}

TEST_F(SettingPanelTest, TheSettingsButtonWaitsForTheSharePulse) {
    start();
    openRow();
    harness.tap(kShare);
    harness.runFor(0.2f);
    harness.tap(kSetting);  // the share button still pulses: no fold
    EXPECT_EQ(panel()->getPanelState(), 1);
    // The opening tap, the share tap and this refused one. Here the sound comes before the
    // refusal, unlike a tap made while the row moves.
    EXPECT_EQ(effectsPlayed("tap.mp3").size(), 3u);  // the tap is heard all the same
    // 0.2 + 0.25 = 0.45 s after the share tap its pulse has ended and folding is allowed.
    harness.runFor(0.25f);
    harness.tap(kSetting);
    EXPECT_EQ(panel()->getPanelState(), 0);
}

TEST_F(SettingPanelTest, SwitchTapsDoNotStopOtherEffects) {
    start();
    openRow();
    // Started after the row is open, so only the two switch taps could stop it.
    const unsigned other = audio->playEffect("Bg.mp3", true, 1, 0, 1);
    harness.tap(kSound);
    harness.runFor(0.45f);
    harness.tap(kMusic);
    EXPECT_TRUE(audio->isEffectPlaying(other));
    // One tap for opening the row and one for each switch, so the second switch tap did not fall
    // into the first one's pulse.
    EXPECT_EQ(effectsPlayed("tap.mp3").size(), 3u);
}

}  // namespace
