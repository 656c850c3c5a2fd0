/*
 * Checks which folder is taken as the user's pictures directory. Each case sets up a home path, an
 * optional environment value and an optional user-dirs.dirs file, then compares the single answer
 * from UserDirectories::pictures().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../ScopedEnvironment.h"
#include "app/TemporaryDirectory.h"
#include "engine/platform/UserDirectories.h"

namespace tendwell::app {
namespace {

struct PicturesCase {
    const char* label;
    const char* environmentValue;   ///< XDG_PICTURES_DIR; null: unset
    const char* userDirsText;       ///< user-dirs.dirs; null: no file
    const char* expectedBelowHome;  ///< the answer, relative to the home directory
};

class PicturesDirectoryTest : public ::testing::TestWithParam<PicturesCase> {
protected:
    testing::ScopedEnvironment environment;
    TemporaryDirectory root{"tendwell-dirs-test-"};
};

TEST_P(PicturesDirectoryTest, FollowsTheEnvironmentThenUserDirsThenTheDefault) {
    const PicturesCase& c = GetParam();
    const std::string home = root.getPath() + "home";
    environment.set("HOME", home);
    // Keeps the user-dirs.dirs of whoever runs the tests out of the lookup.
    environment.set("XDG_CONFIG_HOME", root.getPath() + "config");
    if (c.environmentValue != nullptr) {
        environment.set("XDG_PICTURES_DIR", home + c.environmentValue);
    } else {
        // A desktop session may have set this already, and it would win over the file under test.
        environment.unset("XDG_PICTURES_DIR");
    }
    if (c.userDirsText != nullptr) {
        std::filesystem::create_directories(root.getPath() + "config");
        std::string text = c.userDirsText;
        // Absolute entries are written against the test's own home.
        for (size_t at = text.find("@HOME@"); at != std::string::npos; at = text.find("@HOME@")) {
            // 6 is the length of "@HOME@". The search starts over after each replacement and ends
            // when no marker is left.
            text.replace(at, 6, home);
        }
        std::ofstream(root.getPath() + "config/user-dirs.dirs") << text;
    }
    // Nothing here creates the expected folder, so the answer must not depend on its existence.
    EXPECT_EQ(engine::UserDirectories::pictures(), home + c.expectedBelowHome);
}

// The first case sets both sources: the environment wins and its trailing slash is dropped.
// Commented-out, relative and merely similar entries all fall through to "/Pictures". The labels
// become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Sources, PicturesDirectoryTest,
    ::testing::Values(
        PicturesCase{"environment", "/Shots/", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/Shots"},
        PicturesCase{"userDirsBelowHome", nullptr,
                     "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                     "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
                     "/Bilder"},
        PicturesCase{"userDirsAbsolute", nullptr, "XDG_PICTURES_DIR=\"@HOME@/Fotos\"\n", "/Fotos"},
        PicturesCase{"commentedOut", nullptr, "# XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/Pictures"},
        PicturesCase{"relativeIgnored", nullptr, "XDG_PICTURES_DIR=\"Bilder\"\n", "/Pictures"},
        PicturesCase{"similarKeyIgnored", nullptr, "XDG_PICTURES_DIRS=\"$HOME/Bilder\"\n",
                     "/Pictures"},
        PicturesCase{"noFile", nullptr, nullptr, "/Pictures"}),
    [](const auto& test) { return std::string(test.param.label); });

}  // namespace
}  // namespace tendwell::app
