#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AssetPackChecker.h"
#include "app/TemporaryDirectory.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Texture2D.h"

namespace tendwell::app {
namespace {

namespace fs = std::filesystem;

std::string pngBytes(int width = 2, int height = 2) {
    engine::RefPtr<engine::Texture2D> texture(engine::Texture2D::create(width, height));
    texture->fill(engine::Color4B{0, 128, 0, 255});
    std::vector<uint8_t> png;
    std::string error;
    engine::encodePng(*texture, false, png, error);
    return std::string(png.begin(), png.end());
}

const char* kCatalog =
    "picture pics/a.png 2x2\n"
    "sound tap.mp3\n"
    "particle fx/spark.plist\n"
    "atlas chars/hero.atlas\n"
    "skeleton chars/hero.json 10x10\n";

const char* kParticle =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
    "<key>emitterType</key><real>0</real>\n<key>maxParticles</key><real>10</real>\n"
    "<key>particleLifespan</key><real>1</real>\n<key>duration</key><real>-1</real>\n"
    "<key>textureFileName</key><string>spark.png</string>\n</dict>\n</plist>\n";

const char* kAtlas =
    "\nparts.png\nsize: 2,2\nformat: RGBA8888\nfilter: Linear,Linear\n"
    "repeat: none\nbody\n  rotate: false\n  xy: 0, 0\n  size: 2, 2\n"
    "  orig: 2, 2\n  offset: 0, 0\n  index: -1\n";

const char* kSkeleton = R"({"bones": [ { "name": "root" } ], "slots": [], "animations": {}})";

/// A pack that holds every asset of kCatalog in good shape, plus the files
/// those assets refer to (the particle texture and the atlas page).
class AssetPackCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        ASSERT_TRUE(catalog.loadText(kCatalog, "test catalog"));
        write("pics/a.png", pngBytes());
        write("tap.mp3", std::string("ID3\x03\x00\x00\x00\x00\x00\x00", 10));
        write("fx/spark.plist", kParticle);
        write("fx/spark.png", pngBytes());
        write("chars/hero.atlas", kAtlas);
        write("chars/parts.png", pngBytes());
        write("chars/hero.json", kSkeleton);
    }
    void TearDown() override { engine::setLogToStderr(true); }

    std::string pack() const { return root.getPath() + "pack"; }
    void write(const std::string& name, const std::string& content) const {
        const fs::path path = fs::path(pack()) / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    AssetPackReport check() const { return AssetPackChecker(catalog).check(pack()); }

    static std::vector<std::string> namesOf(const std::vector<AssetProblem>& problems) {
        std::vector<std::string> names;
        for (const AssetProblem& problem : problems) {
            names.push_back(problem.name);
        }
        return names;
    }
    static std::string reasonFor(const AssetPackReport& report, const std::string& name) {
        for (const AssetProblem& problem : report.unreadable) {
            if (problem.name == name) {
                return problem.reason;
            }
        }
        return "";
    }

    engine::AssetCatalog catalog;
    TemporaryDirectory root{"tendwell-pack-test-"};
};

TEST_F(AssetPackCheckerTest, AGoodPackIsCompleteAndTheFilesItsAssetsNameAreNoExtras) {
    const AssetPackReport report = check();
    EXPECT_TRUE(report.isComplete());
    EXPECT_EQ(report.catalogSize, 5u);
    EXPECT_TRUE(report.missing.empty());
    EXPECT_TRUE(report.unreadable.empty()) << report.unreadable.front().reason;
    EXPECT_TRUE(report.notInCatalog.empty()) << report.notInCatalog.front();
}

TEST_F(AssetPackCheckerTest, ListsMissingUnreadableAndUnknownFiles) {
    fs::remove(fs::path(pack()) / "chars/hero.json");
    write("pics/a.png", "\x89PNG but not really");
    write("tap.mp3", "just some text");
    write("notes/readme.txt", "hello");

    const AssetPackReport report = check();
    EXPECT_FALSE(report.isComplete());
    EXPECT_EQ(report.missing, std::vector<std::string>{"chars/hero.json"});
    EXPECT_EQ(namesOf(report.unreadable), (std::vector<std::string>{"pics/a.png", "tap.mp3"}));
    EXPECT_NE(reasonFor(report, "pics/a.png").find("PNG"), std::string::npos);
    EXPECT_NE(reasonFor(report, "tap.mp3").find("mp3"), std::string::npos);
    EXPECT_EQ(report.notInCatalog, std::vector<std::string>{"notes/readme.txt"});
}

TEST_F(AssetPackCheckerTest, APictureOfAnotherSizeThanTheCatalogsIsFlagged) {
    write("pics/a.png", pngBytes(3, 2));
    const AssetPackReport report = check();
    EXPECT_TRUE(report.isComplete()) << "present and readable";
    EXPECT_FALSE(report.isRight());
    ASSERT_EQ(report.wrongSize.size(), 1u);
    EXPECT_EQ(report.wrongSize[0].name, "pics/a.png");
    EXPECT_EQ(report.wrongSize[0].expected, engine::Size(2, 2));
    EXPECT_EQ(report.wrongSize[0].actual, engine::Size(3, 2));
}

TEST_F(AssetPackCheckerTest, FilesThatDifferByLetterCaseOrFolderArePointedOut) {
    fs::remove(fs::path(pack()) / "pics/a.png");
    fs::remove(fs::path(pack()) / "tap.mp3");
    fs::remove(fs::path(pack()) / "chars/hero.json");
    write("pics/A.PNG", pngBytes());
    write("sounds/tap.mp3", std::string("ID3\x03\x00\x00\x00\x00\x00\x00", 10));
    write("hero.JSON", kSkeleton);

    const AssetPackReport report = check();
    EXPECT_EQ(report.missing,
              (std::vector<std::string>{"pics/a.png", "tap.mp3", "chars/hero.json"}));
    struct Expected {
        const char* name;
        const char* file;
        NameHint::Reason reason;
    };
    const Expected expected[] = {
        {"pics/a.png", "pics/A.PNG", NameHint::Reason::LetterCase},
        {"tap.mp3", "sounds/tap.mp3", NameHint::Reason::SubFolder},
        {"chars/hero.json", "hero.JSON", NameHint::Reason::SubFolder},
    };
    ASSERT_EQ(report.hints.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(report.hints[i].name, expected[i].name);
        EXPECT_EQ(report.hints[i].file, expected[i].file);
        EXPECT_EQ(report.hints[i].reason, expected[i].reason) << expected[i].name;
    }
}

TEST_F(AssetPackCheckerTest, ABrokenSkeletonAndAnAtlasWithoutItsPageAreUnreadable) {
    write("chars/hero.json", R"({"bones": [ { "name": )");
    fs::remove(fs::path(pack()) / "chars/parts.png");

    const AssetPackReport report = check();
    EXPECT_EQ(namesOf(report.unreadable),
              (std::vector<std::string>{"chars/hero.atlas", "chars/hero.json"}));
    EXPECT_EQ(reasonFor(report, "chars/hero.atlas"), "page chars/parts.png: missing");
    EXPECT_FALSE(reasonFor(report, "chars/hero.json").empty());
}

TEST_F(AssetPackCheckerTest, LinksOutOfThePackAreRefusedAndNeverWalked) {
    const fs::path outside = fs::path(root.getPath()) / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "secret.png", std::ios::binary) << pngBytes();
    fs::remove(fs::path(pack()) / "pics/a.png");
    fs::create_symlink(outside / "secret.png", fs::path(pack()) / "pics/a.png");
    fs::create_directory_symlink(outside, fs::path(pack()) / "elsewhere");
    // A link that stays inside the pack is fine.
    write("sounds/real.mp3", std::string("ID3\x03", 4));
    fs::remove(fs::path(pack()) / "tap.mp3");
    fs::create_symlink("sounds/real.mp3", fs::path(pack()) / "tap.mp3");

    const AssetPackReport report = check();
    EXPECT_EQ(namesOf(report.unreadable), std::vector<std::string>{"pics/a.png"});
    EXPECT_EQ(reasonFor(report, "pics/a.png"), "a link that leads out of the pack");
    EXPECT_EQ(report.notInCatalog, (std::vector<std::string>{"elsewhere", "sounds/real.mp3"}))
        << "the walk went through the directory link";
}

}  // namespace
}  // namespace tendwell::app
