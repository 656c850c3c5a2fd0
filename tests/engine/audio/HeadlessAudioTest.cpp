/*
 * Drives the headless backend with a hand-set engine clock instead of real waiting: tests start
 * effects or music, move the time and ask what still plays or what was recorded. The fixture loads
 * a small catalog whose sound lines carry lengths, and those lengths decide when a one-shot is
 * over. Clock and catalog are global, so both are reset before and after each test, while the
 * audio object is new for each.
 */
#include "engine/audio/HeadlessAudio.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetCatalog.h"
#include "engine/base/Clock.h"

namespace engine {
namespace {

using Op = AudioCall::Op;

class HeadlessAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setEngineTime(0);
        AssetCatalog::instance().clear();
        // short.mp3 lasts 0.5 seconds and long.mp3 4; open.mp3 is listed without a length and
        // pic.png is not a sound, so neither has a length to go by.
        ASSERT_TRUE(AssetCatalog::instance().loadText(
            "sound short.mp3 0.5\nsound long.mp3 4\nsound open.mp3\npicture pic.png 2x2\n",
            "test catalog"));
    }
    void TearDown() override {
        AssetCatalog::instance().clear();
        setEngineTime(0);
    }

    HeadlessAudio audio;
};

TEST_F(HeadlessAudioTest, IdsStartAtOneAndIncreaseForEveryPlay) {
    EXPECT_EQ(audio.playEffect("short.mp3", false, 1, 0, 1), 1u);
    EXPECT_EQ(audio.playEffect("not-listed.mp3", false, 1, 0, 1), 2u);
    // Stopping everything does not restart the count: the next id is 3, so an old id cannot come
    // to mean a newer effect.
    audio.stopAllEffects();
    EXPECT_EQ(audio.playEffect("short.mp3", true, 1, 0, 1), 3u);
}

TEST_F(HeadlessAudioTest, RecordsEveryCallWithItsEngineTime) {
    setEngineTime(1.25);
    const unsigned id = audio.playEffect("long.mp3", true, 1.5f, -0.5f, 0.75f);
    setEngineTime(2);
    audio.setEffectsVolume(0);
    audio.stopEffect(id);
    setEngineTime(3.5);
    audio.playBackgroundMusic("Bg.mp3", true);
    audio.setBackgroundMusicVolume(0.2f);
    audio.pauseBackgroundMusic();
    audio.pauseAllEffects();
    setEngineTime(4);
    audio.resumeBackgroundMusic();
    audio.resumeAllEffects();
    audio.stopAllEffects();
    audio.stopBackgroundMusic();

    const std::vector<AudioCall>& calls = audio.calls();
    // One entry for each call above, in call order. Calls made between two clock settings share a
    // time, so their position tells them apart.
    const std::vector<std::pair<double, Op>> expected = {
        {1.25, Op::PlayEffect}, {2, Op::EffectsVolume}, {2, Op::StopEffect}, {3.5, Op::PlayMusic},
        {3.5, Op::MusicVolume}, {3.5, Op::PauseMusic},  {3.5, Op::PauseAll}, {4, Op::ResumeMusic},
        {4, Op::ResumeAll},     {4, Op::StopAll},       {4, Op::StopMusic},
    };
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Exact comparison works because 1.25, 2, 3.5 and 4 have exact binary values.
        EXPECT_EQ(calls[i].time, expected[i].first) << i;
        EXPECT_EQ(calls[i].op, expected[i].second) << i << " " << audioOpName(calls[i].op);
    }
    EXPECT_EQ(calls[0].file, "long.mp3");
    EXPECT_EQ(calls[0].id, id);
    EXPECT_TRUE(calls[0].loop);
    // For an effect, value holds the gain, the last argument of the play call; for a volume call,
    // as in calls[4], it holds the new volume.
    EXPECT_EQ(calls[0].value, 0.75f);
    EXPECT_EQ(calls[0].pitch, 1.5f);
    EXPECT_EQ(calls[0].pan, -0.5f);
    EXPECT_EQ(calls[2].id, id);
    EXPECT_EQ(calls[3].file, "Bg.mp3");
    EXPECT_TRUE(calls[3].loop);
    EXPECT_EQ(calls[4].value, 0.2f);
}

TEST_F(HeadlessAudioTest, ObserverSeesEachCallAsItIsRecordedAndClearForgetsOnlyTheRecord) {
    std::vector<AudioCall> seen;
    audio.setObserver([&](const AudioCall& call) { seen.push_back(call); });
    setEngineTime(7);
    const unsigned id = audio.playEffect("long.mp3", false, 1, 0, 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].time, 7);
    EXPECT_EQ(seen[0].id, id);

    audio.clear();
    EXPECT_TRUE(audio.calls().empty());
    // The effect itself outlives the cleared record, so its id can still be stopped below.
    EXPECT_TRUE(audio.isEffectPlaying(id));

    // The callback refers to the local vector, so it is taken off before that goes. The stop that
    // follows is still recorded, as the only entry since the clear, but no longer observed.
    audio.setObserver(nullptr);
    audio.stopEffect(id);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(audio.calls().size(), 1u);
}

// A file and the seconds its one-shot is expected to last.
struct LengthCase {
    const char* file;
    double length;
};

class HeadlessEffectLengthTest : public HeadlessAudioTest,
                                 public ::testing::WithParamInterface<LengthCase> {};

TEST_P(HeadlessEffectLengthTest, OneShotEndsWhenItsLengthHasPassed) {
    // A start other than zero shows that the length counts from the play call. For short.mp3 the
    // checks fall at 10.49 (playing), 10.5 (over) and 60 (the loop goes on).
    const double start = 10;
    setEngineTime(start);
    const unsigned id = audio.playEffect(GetParam().file, false, 1, 0, 1);
    const unsigned loop = audio.playEffect(GetParam().file, true, 1, 0, 1);

    setEngineTime(start + GetParam().length - 0.01);
    EXPECT_TRUE(audio.isEffectPlaying(id));
    setEngineTime(start + GetParam().length);
    EXPECT_FALSE(audio.isEffectPlaying(id));
    setEngineTime(start + 100 * GetParam().length);
    EXPECT_TRUE(audio.isEffectPlaying(loop)) << "a loop plays until stopped";
    EXPECT_EQ(audio.getPlayingEffects(), std::vector<unsigned>{loop});
}

// The last three have no sound length in the catalog and count as one second long.
INSTANTIATE_TEST_SUITE_P(Lengths, HeadlessEffectLengthTest,
                         ::testing::Values(LengthCase{"short.mp3", 0.5}, LengthCase{"long.mp3", 4},
                                           LengthCase{"open.mp3", 1}, LengthCase{"pic.png", 1},
                                           LengthCase{"not-listed.mp3", 1}));

TEST_F(HeadlessAudioTest, PausedEffectKeepsItsPlace) {
    const unsigned id = audio.playEffect("short.mp3", false, 1, 0, 1);
    // 0.3 of the 0.5 seconds are used up here, which leaves 0.2 after the resume at 50 and puts
    // the end at 50.2.
    setEngineTime(0.3);
    audio.pauseAllEffects();
    setEngineTime(50);
    EXPECT_TRUE(audio.isEffectPlaying(id)) << "paused, not over";

    audio.resumeAllEffects();
    setEngineTime(50.19);
    EXPECT_TRUE(audio.isEffectPlaying(id));
    setEngineTime(50.2);
    EXPECT_FALSE(audio.isEffectPlaying(id));
}

TEST_F(HeadlessAudioTest, PausingTwiceOrResumingUnpausedEffectsChangesNothing) {
    const unsigned id = audio.playEffect("short.mp3", false, 1, 0, 1);
    audio.resumeAllEffects();
    setEngineTime(0.2);
    audio.pauseAllEffects();
    setEngineTime(0.4);
    // The second pause must not move the place held since 0.2. With 0.3 seconds left, the resume
    // at 1 gives an end at 1.3; holding 0.4 instead would end it at 1.1.
    audio.pauseAllEffects();
    setEngineTime(1);
    audio.resumeAllEffects();
    setEngineTime(1.29);
    EXPECT_TRUE(audio.isEffectPlaying(id));
    setEngineTime(1.3);
    EXPECT_FALSE(audio.isEffectPlaying(id));
}

TEST_F(HeadlessAudioTest, StopEffectStopsOnlyThatEffect) {
    const unsigned a = audio.playEffect("long.mp3", true, 1, 0, 1);
    const unsigned b = audio.playEffect("long.mp3", true, 1, 0, 1);
    audio.stopEffect(a);
    // An id that was never given out is ignored.
    audio.stopEffect(999);
    EXPECT_FALSE(audio.isEffectPlaying(a));
    EXPECT_TRUE(audio.isEffectPlaying(b));

    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(b));
    EXPECT_TRUE(audio.getPlayingEffects().empty());
}

TEST_F(HeadlessAudioTest, VolumesAreKeptWithinZeroAndOne) {
    EXPECT_EQ(audio.getEffectsVolume(), 1.0f);
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 1.0f);
    audio.setEffectsVolume(0.4f);
    audio.setBackgroundMusicVolume(0.2f);
    EXPECT_EQ(audio.getEffectsVolume(), 0.4f);
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.2f);
    audio.setEffectsVolume(3);
    audio.setBackgroundMusicVolume(-1);
    EXPECT_EQ(audio.getEffectsVolume(), 1.0f);
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.0f);
}

TEST_F(HeadlessAudioTest, MusicPlaysUntilStoppedAndKeepsItsPlaceWhilePaused) {
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("Bg.mp3", true);
    setEngineTime(500);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.getBackgroundMusicFile(), "Bg.mp3");

    // A new track replaces the looping one. It is paused at once with its whole 0.5 seconds left,
    // so it still counts as playing at 600 and ends at 600.5.
    audio.playBackgroundMusic("short.mp3", false);
    audio.pauseBackgroundMusic();
    setEngineTime(600);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    setEngineTime(600.5);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    audio.playBackgroundMusic("Bg.mp3", true);
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(HeadlessAudioTest, SoundsMissingFromTheCatalogAreNoted) {
    audio.playEffect("not-listed.mp3", false, 1, 0, 1);
    audio.playEffect("short.mp3", false, 1, 0, 1);
    // Only the name the catalog lacks is listed; playing short.mp3 adds nothing.
    EXPECT_EQ(AssetCatalog::instance().unknownNames(), std::vector<std::string>{"not-listed.mp3"});
}

}  // namespace
}  // namespace engine
