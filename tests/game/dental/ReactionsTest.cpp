/*
 * Checks how the patient responds to being treated: the expression shown, whether a voice plays
 * and which one, and how both reset. Tests swap in a scripted random source so that the draws are
 * known, then pick the wiper and put its tip on a spot. Expression 3 follows a pick, 1 is pain and
 * 0 is idle after the release. Voices are read back from the recorded audio calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dental/PlayArea.h"
#include "dental/Screen_2.h"
#include "game/dental/DentalFixture.h"

using tendwell::testing::DentalTest;
using tendwell::testing::kAboveTheMouth;
using tendwell::testing::ScriptedRandom;

namespace {

// Keeps the started effects whose file name begins with a patient's prefix, in call order. Finding
// the prefix at position 0 is a starts-with test, so sparkles and taps drop out.
std::vector<std::string> voicesIn(const std::vector<engine::AudioCall>& calls) {
    std::vector<std::string> voices;
    for (const engine::AudioCall& call : calls) {
        if (call.op == engine::AudioCall::Op::PlayEffect &&
            (call.file.rfind("Man", 0) == 0 || call.file.rfind("Girl_", 0) == 0)) {
            voices.push_back(call.file);
        }
    }
    return voices;
}

struct VoiceCase {
    const char* label;
    int patient;
    /// The draw of the chance, then the draw of the voice.
    uint32_t chance;
    // Picks among the patient's voices by remainder: 5 modulo 3 is 2, which gives Man3, and 1
    // modulo 2 is 1, which gives Girl_2.
    uint32_t voice;
    /// Empty: no voice.
    const char* expected;
};

class VoiceDraw : public DentalTest, public ::testing::WithParamInterface<VoiceCase> {};

// The pain of the first wiped spot draws: an even remainder modulo 5 speaks.
TEST_P(VoiceDraw, SpeaksOnAnEvenRemainderWithThePatientsVoices) {
    const VoiceCase& draw = GetParam();
    Screen_2* screen = start<Screen_2>(true, draw.patient);
    pick(Screen_2::Wiper);
    // Installed after the pick, so nothing drawn earlier can use up the script and the first
    // number goes to the chance of speaking.
    engine::setRandomSource(
        std::make_unique<ScriptedRandom>(std::vector<uint32_t>{draw.chance, draw.voice}));
    tipTo(Screen_2::Wiper, spotPlace(1));
    EXPECT_EQ(screen->getExpression(), 1);
    const std::vector<std::string> voices = voicesIn(audio->calls());
    if (*draw.expected == '\0') {
        EXPECT_TRUE(voices.empty());
        // Sound id 0 stands for no voice.
        EXPECT_EQ(screen->getVoiceSound(), 0u);
    } else {
        EXPECT_EQ(voices, std::vector<std::string>{draw.expected});
        EXPECT_NE(screen->getVoiceSound(), 0u);
    }
}

// Covers all five remainders of the chance and each voice. For example, 7 modulo 5 is 2, so
// patient 2 speaks, while 6 modulo 5 is 1 and patient 1 stays silent. Patients 1 and 2 use the Man
// files, 3 and 4 the Girl files.
INSTANTIATE_TEST_SUITE_P(Dental, VoiceDraw,
                         ::testing::Values(VoiceCase{"remainder0_man1", 1, 5, 3, "Man1.mp3"},
                                           VoiceCase{"remainder2_man3", 2, 7, 5, "Man3.mp3"},
                                           VoiceCase{"remainder4_man2", 1, 4, 1, "Man2.mp3"},
                                           VoiceCase{"remainder1_silent", 1, 6, 0, ""},
                                           VoiceCase{"remainder3_silent", 4, 3, 0, ""},
                                           VoiceCase{"remainder0_girl1", 3, 0, 2, "Girl_1.mp3"},
                                           VoiceCase{"remainder2_girl2", 4, 2, 1, "Girl_2.mp3"}),
                         [](const auto& param) { return std::string(param.param.label); });

TEST_F(DentalTest, ThePatientReactsOncePerDragAndIdlesOnRelease) {
    Screen_2* screen = start<Screen_2>();
    // Zeros make every chance draw speak, so a second reaction would show up as a second voice.
    engine::setRandomSource(std::make_unique<ScriptedRandom>(std::vector<uint32_t>{0, 0}));
    pick(Screen_2::Wiper);
    EXPECT_EQ(screen->getExpression(), 3);
    tipTo(Screen_2::Wiper, spotPlace(1));
    tipTo(Screen_2::Wiper, spotPlace(2));
    EXPECT_EQ(screen->getExpression(), 1);
    EXPECT_TRUE(screen->hasReacted());
    // Two spots wiped, one pain and its voice.
    EXPECT_EQ(voicesIn(audio->calls()).size(), 1u);
    tipTo(Screen_2::Wiper, kAboveTheMouth);
    release();
    EXPECT_EQ(screen->getExpression(), 0);
    // Clearing the flag on release is what lets the next drag react again.
    EXPECT_FALSE(screen->hasReacted());
}

TEST_F(DentalTest, ANewReactionStopsTheLastVoice) {
    Screen_2* screen = start<Screen_2>();
    engine::setRandomSource(std::make_unique<ScriptedRandom>(std::vector<uint32_t>{0, 0}));
    pick(Screen_2::Wiper);
    tipTo(Screen_2::Wiper, spotPlace(1));
    const unsigned first = screen->getVoiceSound();
    ASSERT_NE(first, 0u);
    release();
    // The wiper must land first; while it flies its thumbnail is hidden and the pick would be
    // refused.
    harness.runFor(0.6f);
    pick(Screen_2::Wiper);
    // The pick is itself a reaction, so it cuts the old voice before any spot is touched.
    EXPECT_FALSE(audio->isEffectPlaying(first));
}

TEST_F(DentalTest, PlayAreaHasNoVoicesAndKeepsItsPoseUntilTheFirstRelease) {
    PlayArea* screen = start<PlayArea>();
    // No animation has been set on track 0 yet; the first release starts the idle one.
    EXPECT_EQ(screen->getCharSkeleton()->getCurrent(0), nullptr);
    // A draw of 0 would make a patient with voices speak, so silence here belongs to the screen
    // and not to chance.
    engine::setRandomSource(std::make_unique<ScriptedRandom>(std::vector<uint32_t>{0}));
    pick(PlayArea::Wiper);
    tipTo(PlayArea::Wiper, spotPlace(7));
    EXPECT_EQ(screen->getExpression(), 1);
    EXPECT_TRUE(voicesIn(audio->calls()).empty());
    tipTo(PlayArea::Wiper, tendwell::testing::kAboveTheMouth);
    release();
    EXPECT_EQ(screen->getExpression(), 0);
    EXPECT_NE(screen->getCharSkeleton()->getCurrent(0), nullptr);
}

}  // namespace
