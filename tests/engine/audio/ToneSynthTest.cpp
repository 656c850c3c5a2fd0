// Generated stand-ins for sounds without a file.

#include "engine/audio/ToneSynth.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace engine {
namespace {

// Gives the largest distance from zero, and 0 for an empty vector. Widening to int first matters
// at the bottom of the range: -32768 becomes 32768, which an int16_t could not hold.
int peakOf(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t sample : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak;
}

TEST(ToneSynthTest, EveryShapeIsAudibleAndTheSameNameSoundsTheSame) {
    struct Case {
        ToneShape shape;
        float minSeconds;
        float maxSeconds;
    };
    // The same 3.0f goes to each shape, but only SoftLoop has to last that long: a click must stay
    // under 0.1 s, and the music must run at least 5 s.
    const Case cases[] = {
        {ToneShape::Click, 0.01f, 0.1f},
        {ToneShape::Chime, 0.2f, 0.6f},
        {ToneShape::SoftLoop, 2.9f, 3.1f},  // the catalog's 3 s
        {ToneShape::CalmMusic, 5.0f, 15.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        const std::vector<int16_t> samples = ToneSynth::synthesize("Drop.mp3", c.shape, 3.0f);
        // Dividing as float keeps the fraction, without which a 0.05 s click would count as 0
        // seconds.
        const float seconds = static_cast<float>(samples.size()) / ToneSynth::kSampleRate;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        EXPECT_GT(peakOf(samples), 3000) << "loud enough to hear";
        // A second call has to match sample for sample, so neither chance nor anything left over
        // from the first call may shape the sound.
        EXPECT_EQ(samples, ToneSynth::synthesize("Drop.mp3", c.shape, 3.0f));
    }
}

TEST(ToneSynthTest, LoopsJoinWithoutAClick) {
    for (ToneShape shape : {ToneShape::SoftLoop, ToneShape::CalmMusic}) {
        const std::vector<int16_t> samples = ToneSynth::synthesize("Machine_Loop.mp3", shape, 2.0f);
        ASSERT_GT(samples.size(), 2u);
        // The step from the last sample back to the first is no larger than
        // the steps inside the sound.
        int largestStep = 0;
        // Starts at 1 because a step needs a sample before it. For 0, 5, 3 the steps are 5 and 2,
        // so the largest is 5; the seam from 3 back to 0 is 3 and passes.
        for (size_t i = 1; i < samples.size(); ++i) {
            largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
        }
        EXPECT_LE(std::abs(samples.front() - samples.back()), largestStep + 1)
            << static_cast<int>(shape);
    }
}

TEST(ToneSynthTest, TapsClickLoopsHumAndNamesPickDifferentNotes) {
    EXPECT_EQ(ToneSynth::shapeFor("tap.mp3", false), ToneShape::Click);
    EXPECT_EQ(ToneSynth::shapeFor("Button_Click.wav", false), ToneShape::Click);
    EXPECT_EQ(ToneSynth::shapeFor("Drop.mp3", false), ToneShape::Chime);
    // The loop flag outweighs the name: the name that clicked above hums once it loops.
    EXPECT_EQ(ToneSynth::shapeFor("tap.mp3", true), ToneShape::SoftLoop);
    std::set<float> pitches;
    for (const char* name : {"Drop.mp3", "Brush.mp3", "Water.mp3", "Cream.mp3", "Spray.mp3"}) {
        pitches.insert(ToneSynth::pitchFor(name));
    }
    // The set drops equal pitches, so up to two of the five names may share a note with another.
    EXPECT_GE(pitches.size(), 3u);
}

TEST(ToneSynthTest, TheWavFileIsMono16BitPcmOfTheSamples) {
    const std::vector<int16_t> samples = {0, 1000, -1000, 32767};
    const std::vector<uint8_t> wav = ToneSynth::wavFile(samples);
    // A 44-byte header, then four samples of two bytes each.
    ASSERT_EQ(wav.size(), 44u + 8u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(wav[22], 1) << "mono";
    // The rate is stored low byte first. Only its lower two bytes are read here, so the comparison
    // holds for rates below 65536.
    EXPECT_EQ(wav[24] | wav[25] << 8, ToneSynth::kSampleRate);
    EXPECT_EQ(wav[34], 16) << "bits";
    EXPECT_EQ(wav[40], 8) << "data bytes";
    // The second sample starts at 44 + 2 = 46. 1000 is 0x03E8, stored as E8 then 03.
    EXPECT_EQ(static_cast<int16_t>(wav[46] | wav[47] << 8), 1000);
}

}  // namespace
}  // namespace engine
