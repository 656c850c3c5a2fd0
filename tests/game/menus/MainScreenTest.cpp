/*
 * Checks the title screen: what it resets and plays on opening, how its sound and music switches
 * act, and which taps are refused while something is still animating. The switches live in the
 * globals isSoundOnOff and isMusicOnOff, which a new screen reads to choose its pictures and
 * volumes and which a tap flips. start() does not wait, so the title is still in its "Entry"
 * animation when it returns; tests that need the title free run 2 s first. Sounds are judged both
 * by what was played and by what is still playing, since some taps stop all other effects.
 */
#include <string>
#include <vector>

#include "core/GameApp.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/core/GameFixture.h"
#include "menus/Main_Screen.h"

using engine::AudioCall;
using engine::Vec2;
using tendwell::testing::GameTest;

namespace {

const Vec2 kPlay(610.5f, 376.5f);
const Vec2 kSound(535, 238.5f);
const Vec2 kMusic(691, 238.5f);
const Vec2 kCharacter(215, 409);
const Vec2 kTitle(396.5f, 948.5f);

class MainScreenTest : public GameTest {
protected:
    Main_Screen* start() {
        harness.runScene(Main_Screen::createScene());
        return harness.layer<Main_Screen>();
    }
    // Gives the name of the animation on track 0, or an empty string when that track has nothing,
    // so a comparison fails instead of reading through null.
    static std::string playing(engine::SkeletonAnimation* skeleton) {
        const engine::TrackEntry* entry = skeleton->getCurrent(0);
        return entry ? entry->animation->getName() : "";
    }

    GameApp app;  // the host requests go through it
};

TEST_F(MainScreenTest, StartsTheTitleAndResetsTheSelection) {
    // Values other than 1, so that the reset shows; Selected_Charater gets 2 and has to keep it.
    CharNo = 3;
    LevelNo = 5;
    Selected_Charater = 2;
    Main_Screen* title = start();

    EXPECT_EQ(CharNo, 1);
    EXPECT_EQ(LevelNo, 1);
    EXPECT_EQ(Selected_Charater, 2);
    std::vector<std::string> steps;
    for (const std::string& line : harness.logLines()) {
        // Picks the one-character log lines out of the rest, so longer messages in between do not
        // disturb the comparison of the sequence.
        if (line.size() == 1)
            steps.push_back(line);
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_TRUE(harness.logged("Tap2 -> duration 1.67 "));
    EXPECT_EQ(effectsPlayed("TitleSound.mp3").size(), 1u);
    EXPECT_EQ(playing(title->getMainChar()), "Idle");
    EXPECT_EQ(playing(title->getTitleAnim()), "Entry");
    harness.runFor(1.6f);  // "Entry" lasts 1.5 s, then "Idle" follows
    EXPECT_EQ(playing(title->getTitleAnim()), "Idle");
    EXPECT_TRUE(harness.unknownAssets().empty());
}

// A flag that is true means muted, whatever its global's name suggests. Unmuted effects play at 1,
// unmuted music at 0.2.
struct SwitchCase {
    bool soundMuted;
    bool musicMuted;
    const char* soundPicture;
    const char* musicPicture;
    float effects;
    float music;
};

class MainScreenSwitches : public MainScreenTest,
                           public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(MainScreenSwitches, ShowAndApplyTheGlobalSwitches) {
    const SwitchCase& c = GetParam();
    // Set before start(), because the screen applies the switches while it is being built.
    isSoundOnOff = c.soundMuted;
    isMusicOnOff = c.musicMuted;
    Main_Screen* title = start();
    EXPECT_EQ(title->getSoundBtn()->getTextureName(), c.soundPicture);
    EXPECT_EQ(title->getMusicBtn()->getTextureName(), c.musicPicture);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c.effects);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), c.music);
}

// All four combinations, which shows that neither switch affects the other's picture or volume.
INSTANTIATE_TEST_SUITE_P(
    All, MainScreenSwitches,
    ::testing::Values(SwitchCase{false, false, "sound.png", "musicon.png", 1, 0.2f},
                      SwitchCase{true, false, "mute.png", "musicon.png", 0, 0.2f},
                      SwitchCase{false, true, "sound.png", "musicoff.png", 1, 0},
                      SwitchCase{true, true, "mute.png", "musicoff.png", 0, 0}));

TEST_F(MainScreenTest, SoundSwitchTogglesOncePerPulse) {
    Main_Screen* title = start();
    harness.tap(kSound);
    EXPECT_TRUE(isSoundOnOff);
    EXPECT_EQ(title->getSoundBtn()->getTextureName(), "mute.png");
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0);
    EXPECT_EQ(effectsPlayed("tap.mp3").size(), 1u);
    EXPECT_EQ(playingCount("TitleSound.mp3"), 0);  // stopped for the tap

    harness.runFor(0.2f);
    harness.tap(kSound);  // still pulsing
    // A second flip would have made this false again, so the tap was refused.
    EXPECT_TRUE(isSoundOnOff);

    // 0.2 + 0.3 = 0.5 s after the first tap the pulse is over and the button answers again.
    harness.runFor(0.3f);
    harness.tap(kSound);
    EXPECT_FALSE(isSoundOnOff);
    EXPECT_EQ(title->getSoundBtn()->getTextureName(), "sound.png");
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1);
}

TEST_F(MainScreenTest, MusicSwitchTogglesOncePerPulse) {
    Main_Screen* title = start();
    harness.tap(kMusic);
    EXPECT_TRUE(isMusicOnOff);
    EXPECT_EQ(title->getMusicBtn()->getTextureName(), "musicoff.png");
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0);

    harness.runFor(0.2f);
    harness.tap(kMusic);
    EXPECT_TRUE(isMusicOnOff);

    harness.runFor(0.3f);
    harness.tap(kMusic);
    EXPECT_FALSE(isMusicOnOff);
    EXPECT_EQ(title->getMusicBtn()->getTextureName(), "musicon.png");
    // Back to the music's own level of 0.2, not to full volume.
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.2f);
}

TEST_F(MainScreenTest, CharacterTapKeepsCharacterAndTitleBusyForItsAnimation) {
    Main_Screen* title = start();
    // Outlasts the 1.5 s entry, so a title tap refused later can be blamed on the character's
    // animation alone.
    harness.runFor(2);
    harness.tap(kCharacter);
    EXPECT_EQ(effectsPlayed("Femal_Laught.mp3").size(), 1u);
    // The new animation is on the track only after a frame has run.
    harness.step();
    EXPECT_EQ(playing(title->getMainChar()), "Tap2");

    // "Tap2" lasts 1.67 s: at 1.5 s both taps below are refused, and after 0.3 s more, at 1.8 s,
    // the character is free.
    harness.runFor(1.5f);
    harness.tap(kCharacter);
    harness.tap(kTitle);
    EXPECT_EQ(effectsPlayed("Femal_Laught.mp3").size(), 1u);
    // The one counted here was played when the screen opened; the title tap added none.
    EXPECT_EQ(effectsPlayed("TitleSound.mp3").size(), 1u);

    harness.runFor(0.3f);
    EXPECT_EQ(playing(title->getMainChar()), "Idle");
    harness.tap(kCharacter);
    EXPECT_EQ(effectsPlayed("Femal_Laught.mp3").size(), 2u);
}

TEST_F(MainScreenTest, TitleTapDuringEntryRestartsWithTap) {
    Main_Screen* title = start();
    ASSERT_EQ(playing(title->getTitleAnim()), "Entry");
    // Drops the calls made on opening, so index 0 below is the first call the tap makes.
    audio->clear();
    harness.tap(kTitle);
    ASSERT_GE(audio->calls().size(), 2u);
    // The order matters: stopping everything after starting the title sound would silence that
    // sound too.
    EXPECT_EQ(audio->calls()[0].op, AudioCall::Op::StopAll);
    EXPECT_EQ(audio->calls()[1].file, "TitleSound.mp3");
    EXPECT_EQ(playing(title->getTitleAnim()), "Tap");
}

TEST_F(MainScreenTest, PlayTappedTwiceStartsOneChangeWithoutTransition) {
    Main_Screen* title = start();
    harness.tap(kPlay);
    harness.tap(kPlay);
    // The slightly lowered opacity appears at once and marks the screen as leaving, which is why
    // the second tap plays no sound.
    EXPECT_EQ(title->getMainBg()->getOpacity(), 254);
    EXPECT_EQ(effectsPlayed("tap.mp3").size(), 1u);

    harness.runFor(0.45f);
    EXPECT_EQ(sceneName(), "Main_Screen");
    harness.runFor(0.1f);
    // The change falls between 0.45 and 0.55 s. A fade would be the running scene at this point,
    // so the failed cast shows there is none.
    EXPECT_EQ(dynamic_cast<engine::TransitionFade*>(harness.runningScene()), nullptr);
    EXPECT_EQ(sceneName(), "ChareterSelection");
}

TEST_F(MainScreenTest, BackKeyAsksForTheExitDialogAndStays) {
    Main_Screen* title = start();
    harness.keyBack();
    EXPECT_EQ(hostRequests("showExitDialog"), 1);
    EXPECT_EQ(effectsPlayed("tap.mp3").size(), 1u);
    EXPECT_EQ(playingCount("TitleSound.mp3"), 1);  // not silenced
    harness.runFor(1);
    // The same layer object is still running, so the screen was neither left nor rebuilt.
    EXPECT_EQ(harness.layer<Main_Screen>(), title);
}

// stopsOthers tells whether a tap at where ends an effect that was already playing.
struct SilenceCase {
    const char* label;
    Vec2 where;
    bool stopsOthers;
};

class MainScreenSilence : public MainScreenTest,
                          public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(MainScreenSilence, OnlyTheSwitchesTitleAndPlayStopOtherEffects) {
    start();
    harness.runFor(2);  // the entry is over; nothing keeps Main_Bg busy
    const unsigned other = audio->playEffect("Bg.mp3", true, 1, 0, 1);
    harness.tap(GetParam().where);
    // The effect loops, so only the tap can end it; it must survive exactly when stopsOthers is
    // false.
    EXPECT_EQ(audio->isEffectPlaying(other), !GetParam().stopsOthers);
}

INSTANTIATE_TEST_SUITE_P(Taps, MainScreenSilence,
                         ::testing::Values(SilenceCase{"Sound", kSound, true},
                                           SilenceCase{"Music", kMusic, true},
                                           SilenceCase{"Title", kTitle, true},
                                           SilenceCase{"Play", kPlay, true},
                                           SilenceCase{"Character", kCharacter, false}),
                         [](const auto& p) { return std::string(p.param.label); });

}  // namespace
