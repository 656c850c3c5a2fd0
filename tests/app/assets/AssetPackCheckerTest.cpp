/*
 * Runs AssetPackChecker over small packs written to a temporary directory. The base fixture writes
 * a good pack, and a test then spoils or swaps some files before calling check, which reads the
 * pack from disk. The tests on PackAgreementTest also load the same files through the engine's
 * shared catalog, search paths and caches, to see that checker and game give the same verdict.
 * Those objects outlive a test, so the fixture sets them up and clears them again each time. Where
 * a test counts log lines, the capture starts after the checker has run, so it sees only the
 * engine's messages.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/AssetPackChecker.h"
#include "app/TemporaryDirectory.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/skeleton/AtlasReader.h"
#include "tests/engine/particles/ParticleTestSupport.h"
#include "tests/support/LogCapture.h"

namespace tendwell::app {
namespace {

namespace fs = std::filesystem;

// A solid, opaque green picture as PNG file bytes. Width and height default separately, so
// pngBytes(4) is 4 wide and 2 high; tests tell pictures apart by width.
std::string pngBytes(int width = 2, int height = 2) {
    engine::RefPtr<engine::Texture2D> texture(engine::Texture2D::create(width, height));
    texture->fill(engine::Color4B{0, 128, 0, 255});
    std::vector<uint8_t> png;
    std::string error;
    engine::encodePng(*texture, false, png, error);
    return std::string(png.begin(), png.end());
}

// One asset of each kind. The 2x2 must agree with the default size of pngBytes, or the good pack
// would report a wrong size. The texture spark.png and the page parts.png are left out on purpose
// of this list, being reached only through the files that name them.
const char* kCatalog =
    "picture pics/a.png 2x2\n"
    "sound tap.mp3\n"
    "particle fx/spark.plist\n"
    "atlas chars/hero.atlas\n"
    "skeleton chars/hero.json 10x10\n";

// Names its texture without a folder, which stands for fx/spark.png beside it, and embeds no
// picture.
const char* kParticle =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
    "<key>emitterType</key><real>0</real>\n<key>maxParticles</key><real>10</real>\n"
    "<key>particleLifespan</key><real>1</real>\n<key>duration</key><real>-1</real>\n"
    "<key>textureFileName</key><string>spark.png</string>\n</dict>\n</plist>\n";

// One region, body, covers the whole 2 x 2 page. The page name is relative to the atlas's own
// folder, so it means chars/parts.png.
const char* kAtlas =
    "\nparts.png\nsize: 2,2\nformat: RGBA8888\nfilter: Linear,Linear\n"
    "repeat: none\nbody\n  rotate: false\n  xy: 0, 0\n  size: 2, 2\n"
    "  orig: 2, 2\n  offset: 0, 0\n  index: -1\n";

// A single bone and no slots, so nothing in it needs a region of the atlas.
const char* kSkeleton = R"({"bones": [ { "name": "root" } ], "slots": [], "animations": {}})";

/// A pack that holds every asset of kCatalog in good shape, plus the files
/// those assets refer to (the particle texture and the atlas page).
class AssetPackCheckerTest : public ::testing::Test {
protected:
    // Turning off the log to stderr affects the whole process, so TearDown switches it back on.
    void SetUp() override {
        engine::setLogToStderr(false);
        ASSERT_TRUE(catalog.loadText(kCatalog, "test catalog"));
        write("pics/a.png", pngBytes());
        // The explicit length keeps the zero bytes; built from the literal alone, the string would
        // end after four characters.
        write("tap.mp3", std::string("ID3\x03\x00\x00\x00\x00\x00\x00", 10));
        write("fx/spark.plist", kParticle);
        write("fx/spark.png", pngBytes());
        write("chars/hero.atlas", kAtlas);
        write("chars/parts.png", pngBytes());
        write("chars/hero.json", kSkeleton);
    }
    void TearDown() override { engine::setLogToStderr(true); }

public:
    // Public because the lambdas in the UnusableEntry table work on the fixture from outside the
    // class.
    std::string pack() const { return root.getPath() + "pack"; }

protected:
    // Creates missing folders and replaces the content of an existing file, which is how a test
    // spoils one asset. The temporary stream closes at the end of the statement, so the file is
    // complete before check reads it.
    void write(const std::string& name, const std::string& content) const {
        const fs::path path = fs::path(pack()) / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    AssetPackReport check() const { return AssetPackChecker(catalog).check(pack()); }

    // Keeps the report's order, so comparisons with a list of names check the order too.
    static std::vector<std::string> namesOf(const std::vector<AssetProblem>& problems) {
        std::vector<std::string> names;
        for (const AssetProblem& problem : problems) {
            names.push_back(problem.name);
        }
        return names;
    }
    // Looks only among the unreadable files: "" means that the name was not reported there, which
    // is also the answer for a missing file.
    static std::string reasonFor(const AssetPackReport& report, const std::string& name) {
        for (const AssetProblem& problem : report.unreadable) {
            if (problem.name == name) {
                return problem.reason;
            }
        }
        return "";
    }

    // Separate from AssetCatalog::instance(), which the game's loaders use; PackAgreementTest
    // fills both with the same text.
    engine::AssetCatalog catalog;
    // The pack is a subfolder of this directory, which leaves room beside it for files that lie
    // outside the pack but are still temporary.
    TemporaryDirectory root{"tendwell-pack-test-"};
};

TEST_F(AssetPackCheckerTest, AGoodPackIsCompleteAndTheFilesItsAssetsNameAreNoExtras) {
    const AssetPackReport report = check();
    EXPECT_TRUE(report.isComplete());
    // Counts the lines of kCatalog; a new asset there needs a new number here and a file in SetUp.
    EXPECT_EQ(report.catalogSize, 5u);
    EXPECT_TRUE(report.missing.empty());
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(report.unreadable.empty()) << report.unreadable.front().reason;
    EXPECT_TRUE(report.notInCatalog.empty()) << report.notInCatalog.front();
}

TEST_F(AssetPackCheckerTest, ListsMissingUnreadableAndUnknownFiles) {
    fs::remove(fs::path(pack()) / "chars/hero.json");
    // Begins with the first four bytes of a real PNG file, so a look at those alone would not
    // reveal that it cannot be decoded.
    write("pics/a.png", "\x89PNG but not really");
    write("tap.mp3", "just some text");
    write("notes/readme.txt", "hello");

    const AssetPackReport report = check();
    EXPECT_FALSE(report.isComplete());
    EXPECT_EQ(report.missing, std::vector<std::string>{"chars/hero.json"});
    EXPECT_EQ(namesOf(report.unreadable), (std::vector<std::string>{"pics/a.png", "tap.mp3"}));
    // Only a keyword of each reason is compared, which leaves its wording free to change.
    EXPECT_NE(reasonFor(report, "pics/a.png").find("PNG"), std::string::npos);
    EXPECT_NE(reasonFor(report, "tap.mp3").find("mp3"), std::string::npos);
    EXPECT_EQ(report.notInCatalog, std::vector<std::string>{"notes/readme.txt"});
}

TEST_F(AssetPackCheckerTest, APictureOfAnotherSizeThanTheCatalogsIsFlagged) {
    // One pixel wider than the catalog's 2x2. Such a picture still counts as complete, and only
    // isRight turns false.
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
    // The names come in the order of kCatalog, not sorted: chars/hero.json is last here.
    EXPECT_EQ(report.missing,
              (std::vector<std::string>{"pics/a.png", "tap.mp3", "chars/hero.json"}));
    struct Expected {
        const char* name;
        const char* file;
        NameHint::Reason reason;
    };
    // The last file differs in both folder and letter case, and is expected as SubFolder;
    // LetterCase is for a file in the right folder.
    const Expected expected[] = {
        {"pics/a.png", "pics/A.PNG", NameHint::Reason::LetterCase},
        {"tap.mp3", "sounds/tap.mp3", NameHint::Reason::SubFolder},
        {"chars/hero.json", "hero.JSON", NameHint::Reason::SubFolder},
    };
    // Must be an ASSERT, since the loop below indexes hints by the length of expected.
    ASSERT_EQ(report.hints.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(report.hints[i].name, expected[i].name);
        EXPECT_EQ(report.hints[i].file, expected[i].file);
        EXPECT_EQ(report.hints[i].reason, expected[i].reason) << expected[i].name;
    }
}

TEST_F(AssetPackCheckerTest, ABrokenSkeletonAndAnAtlasWithoutItsPageAreUnreadable) {
    // Cut off in the middle of a value, so the text is not valid JSON.
    write("chars/hero.json", R"({"bones": [ { "name": )");
    fs::remove(fs::path(pack()) / "chars/parts.png");

    const AssetPackReport report = check();
    EXPECT_EQ(namesOf(report.unreadable),
              (std::vector<std::string>{"chars/hero.atlas", "chars/hero.json"}));
    // The atlas gets the blame for its lost page, because the page has no catalog entry of its
    // own; the reason gives the page's path within the pack.
    EXPECT_EQ(reasonFor(report, "chars/hero.atlas"), "page chars/parts.png: missing");
    EXPECT_FALSE(reasonFor(report, "chars/hero.json").empty());
}

TEST_F(AssetPackCheckerTest, LinksOutOfThePackAreRefusedAndNeverWalked) {
    const fs::path outside = fs::path(root.getPath()) / "outside";
    fs::create_directories(outside);
    // A perfectly readable picture, so the refusal can only come from where the link leads.
    std::ofstream(outside / "secret.png", std::ios::binary) << pngBytes();
    fs::remove(fs::path(pack()) / "pics/a.png");
    fs::create_symlink(outside / "secret.png", fs::path(pack()) / "pics/a.png");
    fs::create_directory_symlink(outside, fs::path(pack()) / "elsewhere");
    // A link that stays inside the pack is fine.
    write("sounds/real.mp3", std::string("ID3\x03", 4));
    fs::remove(fs::path(pack()) / "tap.mp3");
    // A relative target is resolved from the folder of the link, here the root of the pack.
    fs::create_symlink("sounds/real.mp3", fs::path(pack()) / "tap.mp3");

    const AssetPackReport report = check();
    EXPECT_EQ(namesOf(report.unreadable), std::vector<std::string>{"pics/a.png"});
    EXPECT_EQ(reasonFor(report, "pics/a.png"), "a link that leads out of the pack");
    // The directory link is listed as one entry. Had the walk followed it, elsewhere/secret.png
    // would show up. The real mp3 is listed too, although tap.mp3 links to it.
    EXPECT_EQ(report.notInCatalog, (std::vector<std::string>{"elsewhere", "sounds/real.mp3"}))
        << "the walk went through the directory link";
}

// --- the game loads what the checker passes, and refuses what it refuses ------

/// The pack as the game sees it: the engine's catalog and search paths.
class PackAgreementTest : public AssetPackCheckerTest {
public:
    // The base class writes the pack first. Clearing both caches matters because each test reuses
    // the same asset names, and a texture or particle kept from an earlier test would hide the
    // file on disk.
    void SetUp() override {
        AssetPackCheckerTest::SetUp();
        ASSERT_TRUE(engine::AssetCatalog::instance().loadText(kCatalog, "test catalog"));
        engine::FileUtils::instance().setSearchPaths({pack()});
        engine::TextureCache::instance().removeAllTextures();
        engine::ParticleCache::instance().removeAll();
    }
    // Undoes SetUp for the shared objects and gives the engine its built-in catalog back, so that
    // later tests do not look for files in a deleted pack.
    void TearDown() override {
        engine::FileUtils::instance().setSearchPaths({});
        engine::TextureCache::instance().removeAllTextures();
        engine::ParticleCache::instance().removeAll();
        engine::AssetCatalog::instance().loadBuiltIn();
        AssetPackCheckerTest::TearDown();
    }
    // May be called repeatedly, since create_directories accepts a folder that already exists.
    fs::path outside() const {
        const fs::path directory = fs::path(root.getPath()) / "outside";
        fs::create_directories(directory);
        return directory;
    }
    // The old file has to go first, because create_symlink fails on a name that is taken. The
    // target is not checked, so it may be missing, and a relative one starts from the link's
    // folder.
    void replaceWithLink(const std::string& name, const fs::path& target) const {
        fs::remove(fs::path(pack()) / name);
        fs::create_symlink(target, fs::path(pack()) / name);
    }
};

TEST_F(PackAgreementTest, AGzipBombInAParticleFileIsRefusedByBoth) {
    // 64 MB of zeros packs into some 64 kB: far past the limit on embedded pictures.
    const std::vector<uint8_t> zeros(64u << 20, 0);
    const std::string bomb = engine::testing::base64Encode(
        engine::testing::deflateBytes(zeros, engine::testing::Wrapping::Gzip));
    // Base64 adds a third, so some 64 kB become about 87,000 characters. With a file this small,
    // the refusal has to come from the inflated size.
    ASSERT_LT(bomb.size(), 200000u);
    // No gone.png exists in the pack, so the embedded picture is the only one left to use and has
    // to be inflated.
    write("fx/spark.plist", engine::testing::plistDocument(
                                engine::testing::realEntry("maxParticles", 10) +
                                engine::testing::realEntry("particleLifespan", 1) +
                                engine::testing::stringEntry("textureFileName", "gone.png") +
                                engine::testing::stringEntry("textureImageData", bomb)));

    const AssetPackReport report = check();
    EXPECT_NE(reasonFor(report, "fx/spark.plist").find("inflates past"), std::string::npos)
        << reasonFor(report, "fx/spark.plist");

    engine::testing::LogCapture log;
    const engine::ParticleDefinition& definition = engine::ParticleCache::instance().load(
        "fx/spark.plist", engine::FileUtils::instance().fullPathForFilename("fx/spark.plist"));
    EXPECT_FALSE(definition.usable);
    // The same words that the checker reported must appear in the engine's log, and only once.
    EXPECT_EQ(log.count("inflates past"), 1);
}

TEST_F(PackAgreementTest, APictureFileBesideTheParticleFileSparesItsEmbeddedPicture) {
    write("fx/spark.plist",
          engine::testing::plistDocument(
              engine::testing::realEntry("maxParticles", 10) +
              engine::testing::realEntry("particleLifespan", 1) +
              engine::testing::stringEntry("textureFileName", "spark.png") +
              engine::testing::stringEntry("textureImageData", "not base64 at all!")));

    // The embedded text is not valid base64, so acceptance shows that it was not needed: spark.png
    // from SetUp lies beside the particle file.
    EXPECT_EQ(reasonFor(check(), "fx/spark.plist"), "");
    EXPECT_TRUE(engine::ParticleCache::instance()
                    .load("fx/spark.plist",
                          engine::FileUtils::instance().fullPathForFilename("fx/spark.plist"))
                    .usable);
}

/// An entry under the picture's name that neither may use.
struct UnusableEntry {
    // Also becomes the test's name suffix through the last argument of INSTANTIATE_TEST_SUITE_P,
    // so it must be unique and hold no spaces or punctuation.
    const char* label;
    // Puts the entry in place of the good picture. It gets the fixture as const, which is why the
    // helpers it calls are const.
    std::function<void(const PackAgreementTest&)> make;
    // Compared in full with the checker's reason and also searched for in the engine's log, so
    // both must use the same words.
    const char* reason;
};

class UnusablePictureTest : public PackAgreementTest,
                            public ::testing::WithParamInterface<UnusableEntry> {};

TEST_P(UnusablePictureTest, TheCheckerRefusesItAndTheGameSaysSoOnceAndShowsThePlaceholder) {
    GetParam().make(*this);

    EXPECT_EQ(reasonFor(check(), "pics/a.png"), GetParam().reason);

    engine::testing::LogCapture log;
    engine::Texture2D* first = engine::TextureCache::instance().addImage("pics/a.png");
    // The second request must return the same placeholder and add no log line, which the counts of
    // 1 below verify.
    engine::Texture2D* again = engine::TextureCache::instance().addImage("pics/a.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, again);
    // The catalog's stand-in is 2 x 2; every real picture here is 4 x 4.
    EXPECT_EQ(first->getPixelsWide(), 2);
    EXPECT_EQ(log.count("pics/a.png not loaded"), 1);
    EXPECT_EQ(log.count(GetParam().reason), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, UnusablePictureTest,
    ::testing::Values(
        UnusableEntry{"LinkOutOfThePack",
                      [](const PackAgreementTest& test) {
                          // The target is a valid picture 4 wide, so a loader that followed the
                          // link would give itself away by a width of 4 instead of 2.
                          std::ofstream(test.outside() / "secret.png", std::ios::binary)
                              << pngBytes(4);
                          test.replaceWithLink("pics/a.png", test.outside() / "secret.png");
                      },
                      "a link that leads out of the pack"},
        UnusableEntry{"DanglingLink",
                      [](const PackAgreementTest& test) {
                          // Nothing creates no-such.png, so the link has no target.
                          test.replaceWithLink("pics/a.png", test.outside() / "no-such.png");
                      },
                      "a link that leads nowhere"},
        UnusableEntry{"Directory",
                      [](const PackAgreementTest& test) {
                          fs::remove(fs::path(test.pack()) / "pics/a.png");
                          fs::create_directory(fs::path(test.pack()) / "pics/a.png");
                      },
                      "not a file"},
        UnusableEntry{"Fifo",
                      [](const PackAgreementTest& test) {
                          fs::remove(fs::path(test.pack()) / "pics/a.png");
                          // Opening a FIFO for reading normally blocks until a writer appears, so
                          // code that opened it before looking at its type would hang the test
                          // here.
                          ASSERT_EQ(::mkfifo((test.pack() + "/pics/a.png").c_str(), 0600), 0);
                      },
                      "not a file"}),
    [](const auto& entry) { return std::string(entry.param.label); });

TEST_F(PackAgreementTest, ALinkInsideThePackIsLoadedByTheGame) {
    write("pics/real.png", pngBytes(4));
    // Resolved from the link's folder, this is pics/real.png, still inside the pack.
    replaceWithLink("pics/a.png", "real.png");

    EXPECT_EQ(reasonFor(check(), "pics/a.png"), "");
    engine::Texture2D* texture = engine::TextureCache::instance().addImage("pics/a.png");
    ASSERT_NE(texture, nullptr);
    // A width of 4 proves that the real file was loaded; the catalog's placeholder would be 2
    // wide.
    EXPECT_EQ(texture->getPixelsWide(), 4);
}

TEST_F(PackAgreementTest, ControlCharactersOfABinaryAtlasReachNeitherReportNorLog) {
    // A page line of raw bytes, then settings: read as the page's name.
    write("chars/hero.atlas", std::string("\n\x1b[31mred\x07\x01\xff\nsize: 2,2\n"));

    const std::string reason = reasonFor(check(), "chars/hero.atlas");
    ASSERT_FALSE(reason.empty());
    engine::testing::LogCapture log;
    std::string text;
    ASSERT_TRUE(engine::FileUtils::readTextFile(pack() + "/chars/hero.atlas", text));
    // The loader has no texture for any page, and the log must then hold at least one line to
    // examine.
    engine::AtlasReader::read(text, "chars/hero.atlas",
                              [](const std::string&) -> engine::Texture2D* { return nullptr; });
    ASSERT_FALSE(log.lines().empty());
    for (const std::string& line : std::vector<std::string>{reason, log.lines().front()}) {
        EXPECT_EQ(std::count_if(line.begin(), line.end(),
                                [](char c) {
                                    // As an unsigned char, 0xFF reads as 255 and not as -1 where
                                    // plain char is signed.
                                    const auto byte = static_cast<unsigned char>(c);
                                    return byte < 0x20 || byte == 0x7f || byte >= 0x80;
                                }),
                  0)
            << line;
        // Raw bytes must survive as readable escapes and not just vanish: the byte 0x1B turns into
        // the four characters \x1B, while the printable "[31mred" stays as it is.
        EXPECT_NE(line.find("\\x1B[31mred\\x07\\x01\\xFF"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace tendwell::app
