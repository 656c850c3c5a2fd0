// What the mixer really sends out for a generated stand-in, through SDL's
// "disk" audio driver, which writes the device's output into a file.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/SdlAudio.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/ScratchDirectory.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

class ToneOnDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = FileUtils::instance().getSearchPaths();
        FileUtils::instance().setSearchPaths({scratch.path()});
        setenv("SDL_AUDIODRIVER", "disk", 1);
    }
    void TearDown() override {
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_AUDIODRIVER");
        FileUtils::instance().setSearchPaths(saved);
    }

    /// The largest sample the device put out while `play` ran for a while.
    int loudestOutput(const std::string& name, const std::function<void(SdlAudio&)>& play) {
        const std::string output = scratch / name;
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        {
            std::unique_ptr<SdlAudio> audio = SdlAudio::open();
            EXPECT_NE(audio, nullptr) << "the disk driver is always there";
            if (!audio) {
                return -1;
            }
            play(*audio);
            std::this_thread::sleep_for(400ms);
        }
        std::ifstream in(output, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
        EXPECT_GT(bytes.size(), 1000u) << "the device ran";
        int peak = 0;
        // Signed 16-bit samples in the machine's order (the mixer's default).
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            int16_t sample = 0;
            std::memcpy(&sample, bytes.data() + i, 2);
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
        return peak;
    }

    testing::ScratchDirectory scratch;
    std::vector<std::string> saved;
};

TEST_F(ToneOnDiskTest, AMissingSoundIsHeardWhereNothingPlayingIsSilence) {
    EXPECT_EQ(loudestOutput("nothing.raw", [](SdlAudio&) {}), 0);
    EXPECT_GT(loudestOutput("effect.raw",
                            [](SdlAudio& audio) { audio.playEffect("Drop.mp3", false, 1, 0, 1); }),
              2000);
    EXPECT_GT(loudestOutput("music.raw",
                            [](SdlAudio& audio) { audio.playBackgroundMusic("Bg.mp3", true); }),
              500);
}

}  // namespace
}  // namespace engine
