/*
 * Checks that the play command, started where no window can be opened, ends with status 1,
 * explains itself on the error stream and leaves the disk alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../ScopedEnvironment.h"
#include "app/DemoApp.h"
#include "app/PlayCommand.h"
#include "app/TemporaryDirectory.h"

namespace tendwell::app {
namespace {

TEST(PlayWithoutDisplayTest, SaysSoPointsToReplayAndTouchesNoFiles) {
    testing::ScopedEnvironment environment;
    environment.unset("DISPLAY");
    environment.unset("WAYLAND_DISPLAY");
    environment.unset("SDL_VIDEODRIVER");
    TemporaryDirectory root("tendwell-play-test-");
    PlayOptions options;
    // Only the parent directory exists, so finding this path afterwards would mean that runPlay()
    // had created it.
    options.writable = root.getPath() + "writable";

    ::testing::internal::CaptureStderr();
    const int status = runPlay(options, [] { return std::make_unique<DemoApp>(); });
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(errors.find("no display"), std::string::npos) << errors;
    EXPECT_NE(errors.find("tendwell replay SCRIPT"), std::string::npos) << errors;
    EXPECT_FALSE(std::filesystem::exists(options.writable));
}

}  // namespace
}  // namespace tendwell::app
