/*
 * Checks the text catalog of assets: parsing, error messages, lookups, the built-in file and the
 * grouping of entries by scene. Single lines are covered by two tables, one of lines that must
 * give a certain entry and one of lines that must be skipped with a message. A bad line makes the
 * load return false but does not stop it, so the entries around it stay usable. Messages are read
 * through a log capture and files are written to a scratch directory.
 */
#include "engine/assets/AssetCatalog.h"

#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::ScratchDirectory;

// --- lines that parse ---------------------------------------------------------

struct GoodLine {
    // One catalog line, parsed alone, so the entry it gives is the only one in the catalog.
    std::string line;
    CatalogEntry expected;
};

// googletest finds this by name and shows the catalog line when a case fails. The quotes make
// leading and trailing blanks visible.
void PrintTo(const GoodLine& c, std::ostream* out) {
    *out << '"' << c.line << '"';
}

// Like the helpers after it, sets only the fields its kind uses. The others keep their defaults,
// so the comparison also catches a parser that fills in a field it should leave alone.
CatalogEntry picture(const char* name, Size size, PlaceholderShape shape) {
    CatalogEntry e;
    e.name = name;
    e.kind = AssetKind::Picture;
    e.size = size;
    e.shape = shape;
    return e;
}

// A duration of 0 stands for a line that gives none.
CatalogEntry sound(const char* name, float duration) {
    CatalogEntry e;
    e.name = name;
    e.kind = AssetKind::Sound;
    e.duration = duration;
    return e;
}

CatalogEntry particle(const char* name, const char* style) {
    CatalogEntry e;
    e.name = name;
    e.kind = AssetKind::Particle;
    e.style = style;
    return e;
}

CatalogEntry atlas(const char* name) {
    CatalogEntry e;
    e.name = name;
    e.kind = AssetKind::Atlas;
    return e;
}

// Slots and animations are kept in the order given, because the test compares them in order.
CatalogEntry skeleton(const char* name, Size size, std::vector<std::string> slots,
                      std::vector<CatalogAnimation> animations) {
    CatalogEntry e;
    e.name = name;
    e.kind = AssetKind::Skeleton;
    e.size = size;
    e.slots = std::move(slots);
    e.animations = std::move(animations);
    return e;
}

class CatalogGoodLineTest : public ::testing::TestWithParam<GoodLine> {};

// A good line must parse without any message, not just give the right entry. The lookup uses peek,
// which does not log or record a missing name.
TEST_P(CatalogGoodLineTest, ParsesIntoTheEntry) {
    AssetCatalog catalog;
    LogCapture log;
    ASSERT_TRUE(catalog.loadText(GetParam().line, "test.txt"));
    EXPECT_TRUE(log.lines().empty());

    const CatalogEntry& want = GetParam().expected;
    const CatalogEntry* got = catalog.peek(want.name);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->kind, want.kind);
    EXPECT_EQ(got->size, want.size);
    EXPECT_EQ(got->shape, want.shape);
    EXPECT_EQ(got->style, want.style);
    EXPECT_EQ(got->duration, want.duration);
    EXPECT_EQ(got->slots, want.slots);
    // Stops the test on a different count, so that the loop cannot index past the end of the
    // parsed list.
    ASSERT_EQ(got->animations.size(), want.animations.size());
    for (size_t i = 0; i < want.animations.size(); ++i) {
        EXPECT_EQ(got->animations[i].name, want.animations[i].name);
        EXPECT_EQ(got->animations[i].duration, want.animations[i].duration);
    }
}

// The cases cover the freedom a line has: tabs and repeated blanks, quotes around a name with a
// blank, a trailing comment, a carriage return at the end, fractional sizes and names with a
// subdirectory. Left-out parts fall back to a rectangle for a picture, burst for a particle and 0
// for a sound's duration. The slots= and anims= parts of a skeleton may come in either order or be
// absent.
INSTANTIATE_TEST_SUITE_P(
    Lines, CatalogGoodLineTest,
    ::testing::Values(
        GoodLine{"picture Mainbg.png 768x1024 rect",
                 picture("Mainbg.png", {768, 1024}, PlaceholderShape::Rectangle)},
        GoodLine{"picture PlayMain.png 200x90 rounded",
                 picture("PlayMain.png", {200, 90}, PlaceholderShape::RoundedRectangle)},
        GoodLine{"  picture\tBall.png   60x60 ellipse  ",
                 picture("Ball.png", {60, 60}, PlaceholderShape::Ellipse)},
        GoodLine{"picture Camara_Frame.png 700x980 frame",
                 picture("Camara_Frame.png", {700, 980}, PlaceholderShape::Frame)},
        GoodLine{"picture Play_Light_Ras.png 300x500 glow",
                 picture("Play_Light_Ras.png", {300, 500}, PlaceholderShape::Glow)},
        GoodLine{
            "picture \"Drawing_Stickers button.png\" 90x90 rounded",
            picture("Drawing_Stickers button.png", {90, 90}, PlaceholderShape::RoundedRectangle)},
        GoodLine{"picture Half.png 10.5x3",
                 picture("Half.png", {10.5f, 3}, PlaceholderShape::Rectangle)},
        GoodLine{"picture Char1/Head.png 5x5 # the head", picture("Char1/Head.png", {5, 5}, {})},
        GoodLine{"picture Dos.png 4x4\r", picture("Dos.png", {4, 4}, {})},
        GoodLine{"sound tap.mp3 0.3", sound("tap.mp3", 0.3f)},
        GoodLine{"sound Bg.mp3", sound("Bg.mp3", 0)},
        GoodLine{"particle Ring_Hint.plist ring", particle("Ring_Hint.plist", "ring")},
        GoodLine{"particle Star_Burst.plist burst", particle("Star_Burst.plist", "burst")},
        GoodLine{"particle Clean.plist", particle("Clean.plist", "burst")},
        GoodLine{"atlas Main_screen.atlas", atlas("Main_screen.atlas")},
        GoodLine{"skeleton Main_screen.json 300x600 slots=Body,Head,Eye_Close "
                 "anims=Idle:2.0,Tap2:1.67",
                 skeleton("Main_screen.json", {300, 600}, {"Body", "Head", "Eye_Close"},
                          {{"Idle", 2.0f}, {"Tap2", 1.67f}})},
        GoodLine{"skeleton Rev.json 10x20 anims=Pain_Step_1:0 slots=Mouth",
                 skeleton("Rev.json", {10, 20}, {"Mouth"}, {{"Pain_Step_1", 0}})},
        GoodLine{"skeleton Bare.json 10x20", skeleton("Bare.json", {10, 20}, {}, {})}));

// --- lines that do not ----------------------------------------------------------

struct BadLine {
    std::string line;
    std::string name;  ///< must not be in the catalog afterwards ("" when there is none)
};

void PrintTo(const BadLine& c, std::ostream* out) {
    *out << '"' << c.line << '"';
}

class CatalogBadLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(CatalogBadLineTest, IsLoggedWithItsPlaceAndSkipped) {
    AssetCatalog catalog;
    LogCapture log;
    const std::string text =
        "# header\n\nsound ok.mp3\n" + GetParam().line + "\natlas after.atlas\n";

    EXPECT_FALSE(catalog.loadText(text, "cat.txt"));

    ASSERT_EQ(log.lines().size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the message begins with the file name and line.
    EXPECT_EQ(log.lines()[0].rfind("cat.txt:4: ", 0), 0u) << log.lines()[0];
    if (!GetParam().name.empty()) {
        EXPECT_EQ(catalog.peek(GetParam().name), nullptr);
    }
    EXPECT_NE(catalog.peek("ok.mp3"), nullptr);
    EXPECT_NE(catalog.peek("after.atlas"), nullptr);
    // Also catches a bad line that was stored under some other name.
    EXPECT_EQ(catalog.entries().size(), 2u);
}

// Sizes must be positive, finite and free of trailing text: inf is a word that common number
// parsers accept, so it has its own case. Names may not be absolute or lead out through "..". A
// sound's duration may be left out but not written as 0, although an animation's may be 0. The
// last line clashes with the sound ok.mp3 loaded before it; its name is left empty because that
// entry has to remain.
INSTANTIATE_TEST_SUITE_P(
    Lines, CatalogBadLineTest,
    ::testing::Values(
        BadLine{"pictur Ball.png 60x60", "Ball.png"}, BadLine{"picture", ""},
        BadLine{"picture Ball.png", "Ball.png"}, BadLine{"picture Ball.png 60", "Ball.png"},
        BadLine{"picture Ball.png 60x", "Ball.png"}, BadLine{"picture Ball.png 0x60", "Ball.png"},
        BadLine{"picture Ball.png -5x60", "Ball.png"},
        BadLine{"picture Ball.png 60x60px", "Ball.png"},
        BadLine{"picture Ball.png infx60", "Ball.png"},
        BadLine{"picture Ball.png 60x60 circle", "Ball.png"},
        BadLine{"picture Ball.png 60x60 rect extra", "Ball.png"},
        BadLine{"picture ../Ball.png 60x60", "../Ball.png"},
        BadLine{"picture /abs/Ball.png 60x60", "/abs/Ball.png"},
        BadLine{"sound tap.mp3 0", "tap.mp3"}, BadLine{"sound tap.mp3 -1", "tap.mp3"},
        BadLine{"sound tap.mp3 long", "tap.mp3"}, BadLine{"sound tap.mp3 1 2", "tap.mp3"},
        BadLine{"particle Ring.plist sparkle", "Ring.plist"},
        BadLine{"atlas Main.atlas 5x5", "Main.atlas"}, BadLine{"skeleton Main.json", "Main.json"},
        BadLine{"skeleton Main.json 300x600 bones=A", "Main.json"},
        BadLine{"skeleton Main.json 300x600 slots=A,,B", "Main.json"},
        BadLine{"skeleton Main.json 300x600 anims=Idle", "Main.json"},
        BadLine{"skeleton Main.json 300x600 anims=Idle:x", "Main.json"},
        BadLine{"skeleton Main.json 300x600 anims=:1", "Main.json"},
        BadLine{"skeleton Main.json 300x600 anims=Idle:-1", "Main.json"},
        BadLine{"skeleton Main.json 300x600 slots=A slots=B", "Main.json"},
        BadLine{"picture ok.mp3 5x5", ""}));

// --- several lines --------------------------------------------------------------

TEST(AssetCatalogTest, SameKindAgainReplacesTheEntryInPlace) {
    AssetCatalog catalog;
    ASSERT_TRUE(catalog.loadText("sound a.mp3 1\nsound b.mp3\nsound a.mp3 2.5\n", "x"));

    const std::vector<const CatalogEntry*> entries = catalog.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->name, "a.mp3");
    EXPECT_EQ(entries[0]->duration, 2.5f);
    EXPECT_EQ(entries[1]->name, "b.mp3");
}

// Unlike a repeat of the same kind, this is an error reported at the second line, and the picture
// stays as it was.
TEST(AssetCatalogTest, DuplicateWithAnotherKindKeepsTheFirstEntry) {
    AssetCatalog catalog;
    LogCapture log;
    EXPECT_FALSE(catalog.loadText("picture x.png 4x4\nparticle x.png ring\n", "x"));

    ASSERT_NE(catalog.peek("x.png"), nullptr);
    EXPECT_EQ(catalog.peek("x.png")->kind, AssetKind::Picture);
    EXPECT_EQ(log.count("x:2: "), 1);
}

TEST(AssetCatalogTest, LoadFileReportsAMissingFile) {
    ScratchDirectory scratch;
    AssetCatalog catalog;
    LogCapture log;
    // The file is never written, so the load has to fail and name the full path in one message.
    EXPECT_FALSE(catalog.loadFile(scratch / "absent.txt"));
    EXPECT_EQ(log.count(scratch / "absent.txt"), 1);
}

TEST(AssetCatalogTest, LoadFileNamesTheFileInMessages) {
    ScratchDirectory scratch;
    const std::string path = scratch.write("extra.txt", "sound a.mp3\n\nbogus line\n");
    AssetCatalog catalog;
    LogCapture log;

    EXPECT_FALSE(catalog.loadFile(path));
    EXPECT_EQ(log.count(path + ":3: "), 1);
    EXPECT_NE(catalog.peek("a.mp3"), nullptr);
}

// --- unknown names --------------------------------------------------------------

TEST(AssetCatalogTest, UnknownNamesAreLoggedAndRememberedOnce) {
    AssetCatalog catalog;
    ASSERT_TRUE(catalog.loadText("sound tap.mp3", "x"));
    // Started after the load, so that it holds only messages from the lookups.
    LogCapture log;

    EXPECT_NE(catalog.find("tap.mp3"), nullptr);
    EXPECT_EQ(catalog.find("Ghost.png"), nullptr);
    EXPECT_EQ(catalog.find("Ghost.png"), nullptr);
    EXPECT_EQ(catalog.peek("Quiet.png"), nullptr);
    EXPECT_EQ(catalog.find("Other.plist"), nullptr);

    EXPECT_EQ(catalog.unknownNames(), (std::vector<std::string>{"Ghost.png", "Other.plist"}));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"asset not in catalog: Ghost.png",
                                                     "asset not in catalog: Other.plist"}));

    // Clearing also forgets that a name was already reported, so the next find records it again.
    catalog.clearUnknownNames();
    EXPECT_EQ(catalog.find("Ghost.png"), nullptr);
    EXPECT_EQ(catalog.unknownNames(), (std::vector<std::string>{"Ghost.png"}));
}

// --- the catalog that ships -----------------------------------------------------

TEST(AssetCatalogTest, ShippedCatalogLoadsCleanlyWithTheEngineNames) {
    AssetCatalog catalog;
    LogCapture log;
    catalog.loadBuiltIn();

    // The streamed part is evaluated only on failure, when there is at least one line, so front()
    // is not called on an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    const CatalogEntry* ring = catalog.peek("Ring_Hint.plist");
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->style, "ring");
    for (const char* name : {"tap.mp3", "Bg.mp3"}) {
        ASSERT_NE(catalog.peek(name), nullptr) << name;
        EXPECT_EQ(catalog.peek(name)->kind, AssetKind::Sound) << name;
    }
    ASSERT_NE(catalog.peek("Brush_1.png"), nullptr);
    EXPECT_EQ(catalog.peek("Brush_1.png")->kind, AssetKind::Picture);
}

// Rewrites the file between loads, so that the entries tell whether it was really read again. A
// second loadBuiltIn does nothing until either clear or a new path allows another read.
TEST(AssetCatalogTest, BuiltInLoadsOnceUntilClearedOrRedirected) {
    ScratchDirectory scratch;
    const std::string path = scratch.write("catalog.txt", "sound first.mp3\n");
    AssetCatalog catalog;
    catalog.setBuiltInPath(path);
    catalog.loadBuiltIn();
    ASSERT_NE(catalog.peek("first.mp3"), nullptr);

    scratch.write("catalog.txt", "sound second.mp3\n");
    catalog.loadBuiltIn();
    EXPECT_EQ(catalog.peek("second.mp3"), nullptr) << "loaded only once";

    // Has to drop the entries and the mark that the file was loaded; with only the first, the next
    // load would leave the catalog empty.
    catalog.clear();
    EXPECT_EQ(catalog.peek("first.mp3"), nullptr);
    catalog.loadBuiltIn();
    EXPECT_NE(catalog.peek("second.mp3"), nullptr);

    const std::string other = scratch.write("other.txt", "atlas third.atlas\n");
    // Setting another path is enough on its own: the next load reads the new file without a clear
    // in between.
    catalog.setBuiltInPath(other);
    catalog.loadBuiltIn();
    EXPECT_NE(catalog.peek("third.atlas"), nullptr);
}

// A banner's "# Scenes:" line names the scenes that load its section, up to
// the next banner.
TEST(AssetCatalogTest, BannersNameTheScenesOfTheirSections) {
    // The text holds four cases: an entry before any banner, two sections that share the scene
    // Chooser, and a banner without a scenes line. That last banner must still end the Clinic
    // section, or shared.png would be counted in it.
    AssetCatalog catalog;
    ASSERT_TRUE(
        catalog.loadText("picture before.png 4x4\n"
                         "# ---\n"
                         "# Menus: the title.\n"
                         "# Scenes: Title Chooser\n"
                         "# ---\n"
                         "picture title.png 4x4\n"
                         "sound title.mp3\n"
                         "# ---\n"
                         "# Clinic.\n"
                         "# Scenes: Clinic Chooser\n"
                         "# ---\n"
                         "picture clinic.png 4x4\n"
                         "# ---\n"
                         "# Shared, for no scene in particular.\n"
                         "# ---\n"
                         "picture shared.png 4x4\n",
                         "x"));
    // Reduces the entries to their names, so that contents and order can be compared in one step.
    const auto names = [&catalog](const std::string& scene) {
        std::vector<std::string> result;
        for (const CatalogEntry* entry : catalog.entriesOfScene(scene))
            result.push_back(entry->name);
        return result;
    };
    EXPECT_EQ(names("Title"), (std::vector<std::string>{"title.png", "title.mp3"}));
    EXPECT_EQ(names("Clinic"), (std::vector<std::string>{"clinic.png"}));
    // A scene named by several sections gets the entries of all of them, in catalog order.
    EXPECT_EQ(names("Chooser"), (std::vector<std::string>{"title.png", "title.mp3", "clinic.png"}));
    EXPECT_TRUE(names("Elsewhere").empty());
    // The link between scenes and entries has to go together with the entries.
    catalog.clear();
    EXPECT_TRUE(names("Title").empty());
}
}  // namespace
}  // namespace engine
