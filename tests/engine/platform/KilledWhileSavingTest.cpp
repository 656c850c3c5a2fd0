// The saves a player can lose power in the middle of: the photo and the
// settings. A child process saves both in a loop and is killed (SIGKILL) at a
// random moment; whatever it leaves behind must be whole.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/PngCodec.h"
#include "engine/scene/RenderTexture.h"
#include "support/Harness.h"
#include "tests/support/ScratchDirectory.h"

namespace engine {
namespace {

constexpr int kPhotoSide = 256;
constexpr size_t kPayloadSize = 64 * 1024;
constexpr int kKills = 30;

/// What the child does until it is killed: a photo, then the settings,
/// again and again, each save a little different from the last. Once a
/// photo is on disk it writes a byte to `ready`.
[[noreturn]] void saveForever(const std::string& directory, int ready) {
    tendwell::testing::Harness harness;
    setLogToStderr(false);
    FileUtils::instance().setWritablePath(directory);
    UserDefault& settings = UserDefault::instance();
    settings.setFilePath(directory + "/UserDefault.xml");
    for (int round = 0;; ++round) {
        RenderTexture* photo = RenderTexture::create(kPhotoSide, kPhotoSide);
        photo->beginWithClear(float(round % 7) / 7, 0.5f, 1, 1);
        photo->end();
        photo->saveToFile("Image_Save.png", true, nullptr);
        harness.step();
        AutoreleasePool::instance().drain();
        settings.setIntegerForKey("round", round);
        settings.setStringForKey("payload", std::string(kPayloadSize, char('a' + round % 26)));
        settings.flush();
        if (ready >= 0 && ::access((directory + "/Image_Save.png").c_str(), F_OK) == 0) {
            const char byte = 1;
            (void)!::write(ready, &byte, 1);
            ::close(ready);
            ready = -1;
        }
    }
}

class KilledWhileSavingTest : public ::testing::Test {
protected:
    /// Checks that what a killed child left is whole, and counts it.
    void expectWholeFiles() {
        std::vector<uint8_t> bytes;
        if (FileUtils::readFile(scratch / "Image_Save.png", bytes)) {
            ++photosSeen;
            int width = 0;
            int height = 0;
            std::vector<uint8_t> pixels;
            std::string error;
            EXPECT_TRUE(decodePng(bytes.data(), bytes.size(), width, height, pixels, error))
                << error;
            EXPECT_EQ(width, kPhotoSide);
        }
        UserDefault settings;
        settings.setFilePath(scratch / "UserDefault.xml");
        if (settings.hasKey("round")) {
            ++settingsSeen;
            EXPECT_EQ(settings.getLoadProblem(), "");
            EXPECT_EQ(settings.getStringForKey("payload").size(), kPayloadSize);
        } else {
            EXPECT_EQ(settings.getLoadProblem(), "") << "a file without the values";
        }
    }

    testing::ScratchDirectory scratch;
    int photosSeen = 0;
    int settingsSeen = 0;
};

TEST_F(KilledWhileSavingTest, EveryPhotoAndSettingsFileLeftBehindIsWhole) {
    setLogToStderr(false);
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> moment(1, 60);
    for (int kill = 0; kill < kKills; ++kill) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            saveForever(scratch.path(), ready[1]);
        }
        ::close(ready[1]);
        // The moments count from the first photo on disk, so that a slow
        // machine (a sanitizer, a loaded host) still kills saves in flight
        // instead of a child that is still starting.
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the child ended before its first photo";
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";
        expectWholeFiles();
    }
    setLogToStderr(true);
    // Killed at random moments, the child was caught saving at least once.
    EXPECT_GT(photosSeen, 0);
    EXPECT_GT(settingsSeen, 0);

    // What the killed saves left half-written is cleared at the next start.
    FileUtils::removeStaleTemporaries(scratch.path());
    for (const std::string& name : scratch.list()) {
        EXPECT_EQ(name.find(".tmp."), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace engine
