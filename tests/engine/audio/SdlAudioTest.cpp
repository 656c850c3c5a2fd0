/*
 * Runs the SDL_mixer backend against SDL's dummy driver, so effects and music really play and end
 * without a sound card. Each test searches only its own scratch directory, which holds two
 * generated sine waves and a broken file, and opens a mixer that must be closed before the next
 * test opens one. Results are read partly through the backend and partly from SDL_mixer's global
 * channel and music state.
 */
#include "engine/audio/SdlAudio.h"

#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/platform/FileUtils.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using testing::LogCapture;
using testing::ScratchDirectory;

// A mono 16-bit PCM WAV holding a 440 Hz sine.
void writeSineWav(const std::string& path, double seconds) {
    constexpr uint32_t kRate = 22050;
    // The fraction is dropped: 0.15 seconds at 22050 Hz is 3307.5, so 3307 samples are written.
    const auto samples = static_cast<uint32_t>(seconds * kRate);
    std::ofstream out(path, std::ios::binary);
    // Numbers go out in the host's byte order, which is what WAV expects on a little-endian
    // machine.
    const auto put32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto put16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size leaves out the first 8 bytes of the file: 36 bytes of remaining header plus 2 for
    // each sample. One second gives 36 + 44100 = 44136.
    put32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(kRate);
    // Bytes per second, then bytes per sample frame, then bits per sample, all following from one
    // 16-bit channel.
    put32(kRate * 2);
    put16(2);
    put16(16);
    out.write("data", 4);
    put32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        // The cast passes through int16_t because turning a negative double straight into an
        // unsigned type is undefined.
        put16(static_cast<uint16_t>(
            static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * i / kRate))));
    }
}

// The dummy driver consumes sound in real time, so endings take real time.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 3s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so one that already holds returns true without
    // sleeping.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

class SdlAudioTest : public ::testing::Test {
protected:
    // Set before the first mixer opens, since SDL reads the variable when audio starts; the 1
    // overrides a value already in the environment.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    void SetUp() override {
        // The search paths belong to a shared instance, so they are kept here and put back in
        // TearDown.
        savedSearchPaths = FileUtils::instance().getSearchPaths();
        FileUtils::instance().setSearchPaths({scratch.path()});
        writeSineWav(scratch / "tone.wav", 1.0);
        writeSineWav(scratch / "blip.wav", 0.15);
        scratch.write("broken.wav", "RIFF garbage, not a wave");
        audio = SdlAudio::open();
        ASSERT_NE(audio, nullptr) << "the dummy driver is always there";
    }

    void TearDown() override {
        // Closes the mixer, without which the next test's open would give null.
        audio.reset();
        FileUtils::instance().setSearchPaths(savedSearchPaths);
    }

    // Fixes pitch at 1 and pan at 0, so tests name only what they vary.
    unsigned play(const char* file, bool loop = false, float gain = 1) {
        return audio->playEffect(file, loop, 1, 0, gain);
    }

    ScratchDirectory scratch;
    std::vector<std::string> savedSearchPaths;
    std::unique_ptr<SdlAudio> audio;
};

TEST_F(SdlAudioTest, PlayingGivesFreshIdsOfPlayingEffects) {
    const unsigned first = play("tone.wav");
    const unsigned second = play("tone.wav");
    EXPECT_NE(first, 0u);
    EXPECT_GT(second, first);
    EXPECT_TRUE(audio->isEffectPlaying(first));
    EXPECT_TRUE(audio->isEffectPlaying(second));
    EXPECT_FALSE(audio->isEffectPlaying(0));
    EXPECT_FALSE(audio->isEffectPlaying(second + 1));
}

TEST_F(SdlAudioTest, OneShotEndsByItselfAndALoopDoesNot) {
    const unsigned blip = play("blip.wav");
    const unsigned loop = play("blip.wav", true);
    // Checked first, so that the wait below cannot pass just because the sound never started.
    ASSERT_TRUE(audio->isEffectPlaying(blip));

    EXPECT_TRUE(waitUntil([&] { return !audio->isEffectPlaying(blip); }));
    EXPECT_TRUE(audio->isEffectPlaying(loop));
}

TEST_F(SdlAudioTest, StopEffectAfterSomeTimeStopsOnlyThatEffect) {
    const unsigned kept = play("tone.wav", true);
    const unsigned stopped = play("tone.wav", true);
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(audio->isEffectPlaying(stopped));

    audio->stopEffect(stopped);
    EXPECT_FALSE(audio->isEffectPlaying(stopped));
    EXPECT_TRUE(audio->isEffectPlaying(kept));

    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(kept));
}

TEST_F(SdlAudioTest, StaleIdDoesNotStopTheNewerEffectOnItsChannel) {
    const unsigned old = play("blip.wav");
    ASSERT_TRUE(waitUntil([&] { return !audio->isEffectPlaying(old); }));
    const unsigned newer = play("tone.wav", true);  // takes the freed channel

    // The old id's channel now carries the newer effect, so stopping by channel alone would
    // silence the wrong sound.
    audio->stopEffect(old);
    EXPECT_TRUE(audio->isEffectPlaying(newer));
    EXPECT_FALSE(audio->isEffectPlaying(old));
}

TEST_F(SdlAudioTest, WhenEveryChannelIsBusyTheOldestOneShotGivesWayBeforeAnyLoop) {
    std::vector<unsigned> loops;
    // Leaves exactly one channel free, which the one-shot then takes.
    for (int i = 0; i < SdlAudio::kChannelCount - 1; ++i) {
        loops.push_back(play("tone.wav", true));
    }
    const unsigned oneShot = play("tone.wav");

    // Every channel is busy now. The one-shot is the youngest sound, yet it goes first, because
    // loops are spared while a one-shot can give way.
    const unsigned extra = play("tone.wav", true);
    EXPECT_FALSE(audio->isEffectPlaying(oneShot));
    EXPECT_TRUE(audio->isEffectPlaying(extra));
    for (unsigned id : loops) {
        EXPECT_TRUE(audio->isEffectPlaying(id)) << id;
    }

    const unsigned another = play("tone.wav", true);
    EXPECT_FALSE(audio->isEffectPlaying(loops.front())) << "all loop: the oldest loop gives way";
    EXPECT_TRUE(audio->isEffectPlaying(another));
}

TEST_F(SdlAudioTest, PauseHoldsEffectsUntilResumed) {
    const unsigned blip = play("blip.wav");
    audio->pauseAllEffects();
    std::this_thread::sleep_for(400ms);  // well past the blip's length
    EXPECT_TRUE(audio->isEffectPlaying(blip));
    // With -1, SDL_mixer returns the number of paused channels, and the blip is the only effect
    // here.
    EXPECT_EQ(Mix_Paused(-1), 1);

    audio->resumeAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_TRUE(waitUntil([&] { return !audio->isEffectPlaying(blip); }));
}

TEST_F(SdlAudioTest, EffectsVolumeScalesEveryChannelTimesItsGain) {
    // A fresh mixer hands out channels from the first one.
    play("tone.wav", true, 1.0f);
    play("tone.wav", true, 0.5f);
    // A volume of -1 only reads the current one. The maximum is 128, so the gains 1 and 0.5 give
    // 128 and 64, and halving the effects volume below gives 64 and 32.
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME);
    EXPECT_EQ(Mix_Volume(1, -1), MIX_MAX_VOLUME / 2);

    audio->setEffectsVolume(0.5f);
    EXPECT_EQ(audio->getEffectsVolume(), 0.5f);
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
    EXPECT_EQ(Mix_Volume(1, -1), MIX_MAX_VOLUME / 4);

    audio->setEffectsVolume(0);
    // Starts silent on the third channel but keeps playing, so raising the volume afterwards must
    // reach it as well.
    play("tone.wav");
    EXPECT_EQ(Mix_Volume(2, -1), 0) << "later effects take the volume too";
    // Out of range, so it is held at 1.
    audio->setEffectsVolume(7);
    EXPECT_EQ(audio->getEffectsVolume(), 1.0f);
    EXPECT_EQ(Mix_Volume(2, -1), MIX_MAX_VOLUME);
}

class SdlAudioBadFileTest : public SdlAudioTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(SdlAudioBadFileTest, IsLoggedOnceAndStaysSilentWithFreshIds) {
    LogCapture log;
    // The file exists but cannot be decoded. Each play still returns a new id, so callers need no
    // special case, but that id never counts as playing.
    const unsigned first = play(GetParam());
    const unsigned second = play(GetParam(), true);

    EXPECT_NE(first, 0u);
    EXPECT_GT(second, first);
    EXPECT_FALSE(audio->isEffectPlaying(first));
    EXPECT_FALSE(audio->isEffectPlaying(second));
    EXPECT_EQ(log.count(GetParam()), 1);
    audio->stopEffect(second);
}

INSTANTIATE_TEST_SUITE_P(Files, SdlAudioBadFileTest, ::testing::Values("broken.wav"));

TEST_F(SdlAudioTest, ASoundWithoutAFileIsAGeneratedToneAnnouncedOnce) {
    LogCapture log;
    const unsigned tap = play("absent_tap.wav");
    const unsigned again = play("absent_tap.wav");
    const unsigned hum = play("absent_tap.wav", true);
    EXPECT_TRUE(audio->isEffectPlaying(tap));
    EXPECT_TRUE(audio->isEffectPlaying(again));
    EXPECT_TRUE(audio->isEffectPlaying(hum));
    // Three plays of the same missing name, one log line.
    EXPECT_EQ(log.count("absent_tap.wav"), 1);
    // The click ends by itself; the looping stand-in goes on until stopped.
    EXPECT_TRUE(waitUntil([&] { return !audio->isEffectPlaying(tap); }));
    EXPECT_TRUE(audio->isEffectPlaying(hum));
    audio->stopEffect(hum);
    EXPECT_FALSE(audio->isEffectPlaying(hum));
}

TEST_F(SdlAudioTest, MusicPlaysPausesResumesAndStopsWithItsOwnVolume) {
    audio->setBackgroundMusicVolume(0.2f);
    audio->playBackgroundMusic("tone.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // 0.2 of 128 is 25.6, which is rounded to 26 rather than cut to 25.
    EXPECT_EQ(Mix_VolumeMusic(-1), 26) << "the volume set before playing holds";
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.2f);

    audio->setEffectsVolume(0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 26) << "effects volume leaves music alone";

    audio->pauseBackgroundMusic();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    audio->resumeBackgroundMusic();
    EXPECT_EQ(Mix_PausedMusic(), 0);

    audio->setBackgroundMusicVolume(0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);

    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(SdlAudioTest, MusicThatIsNotLoopedEnds) {
    audio->playBackgroundMusic("blip.wav", false);
    // Makes sure the track began, or the wait would succeed at once.
    ASSERT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(waitUntil([&] { return !audio->isBackgroundMusicPlaying(); }));
}

TEST_F(SdlAudioTest, MissingMusicIsAGeneratedTuneAnnouncedOnce) {
    LogCapture log;
    audio->playBackgroundMusic("absent.ogg", true);
    audio->playBackgroundMusic("absent.ogg", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(log.count("absent.ogg"), 1);
    // Another track frees the generated one, which streams from memory.
    audio->playBackgroundMusic("tone.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
}

TEST_F(SdlAudioTest, OnlyOneMixerAtATime) {
    LogCapture log;
    // The fixture already holds the open mixer, so a second open gives null and logs one line.
    EXPECT_EQ(SdlAudio::open(), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace engine
