/*
 * Checks how the findings about an asset pack are turned into a report for people (text) and for
 * tools (JSON). The fixture feeds one small catalog to two readers: AssetCatalog takes the assets
 * with their kinds and sizes, CatalogSections takes the headings from the comment lines. A
 * hand-filled AssetPackReport stands beside them, so no pack on disk is needed. AssetReport joins
 * the three, and both output tests work from the same findings.
 */
#include "app/AssetReport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/AssetCatalog.h"
#include "engine/base/Log.h"

namespace tendwell::app {
namespace {

// Eight assets in three groups. A heading counts as a section when it stands between two ruled
// comment lines, and its name ends at the first colon or full stop. "# Title scene." has no rules
// around it, so Mainbg.png stays under "Start-up and menus". The quoted sound name holds a blank,
// which both readers must keep.
const char* kCatalog =
    "# The file's own header.\n"
    "sound tap.mp3 0.3\n"
    "# ---------------------------------------------------------------\n"
    "# Start-up and menus: the title and the settings.\n"
    "# ---------------------------------------------------------------\n"
    "# Title scene.\n"
    "picture Mainbg.png 768x1024\n"
    "picture Play.png 200x120 rounded\n"
    "skeleton Boy.json 300x500\n"
    "# ---------------------------------------------------------------\n"
    "# Hand clinic (Hand_Viwe). The back of the hand.\n"
    "# ---------------------------------------------------------------\n"
    "atlas hand.atlas\n"
    "atlas palm.atlas\n"
    "particle Stars.plist\n"
    "sound \"Camera Flashing.mp3\" 1\n";

/// A report as the checker would give it for a pack that lacks, breaks and
/// misnames a few of kCatalog's assets.
class AssetReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        ASSERT_TRUE(catalog.loadText(kCatalog, "test catalog"));
        engine::setLogToStderr(true);
        sections.read(kCatalog);
        // Must match the number of entries in kCatalog, since the summary line counts down from
        // it.
        report.catalogSize = 8;
        report.missing = {"Mainbg.png", "Boy.json", "palm.atlas"};
        report.hints = {NameHint{"Mainbg.png", "menus/mainbg.png", NameHint::Reason::SubFolder}};
        report.unreadable = {AssetProblem{"Stars.plist", "not a readable particle file"}};
        report.wrongSize = {WrongSize{"Play.png", engine::Size(200, 120), engine::Size(180, 120)}};
        // The second name holds quotes, a control character and the byte 0xff, which is not valid
        // UTF-8, to try the JSON escaping.
        report.notInCatalog = {"menus/mainbg.png", "odd \"name\"\x01\xff.png"};
    }

    engine::AssetCatalog catalog;
    CatalogSections sections;
    AssetPackReport report;
};

TEST_F(AssetReportTest, SectionsComeFromTheBannersAndKeepTheCatalogsOrder) {
    EXPECT_EQ(sections.sectionOf("tap.mp3"), "General");
    EXPECT_EQ(sections.sectionOf("Play.png"), "Start-up and menus");
    EXPECT_EQ(sections.sectionOf("palm.atlas"), "Hand clinic (Hand_Viwe)");
    EXPECT_EQ(sections.sectionOf("Camera Flashing.mp3"), "Hand clinic (Hand_Viwe)");
    // A name the catalog doesn't list falls back to the section for assets that stand before the
    // first banner.
    EXPECT_EQ(sections.sectionOf("Unlisted.png"), "General");
    EXPECT_EQ(sections.getSections(), (std::vector<std::string>{"General", "Start-up and menus",
                                                                "Hand clinic (Hand_Viwe)"}));
}

TEST_F(AssetReportTest, TextGroupsBySectionWithCountsSizesAndHints) {
    const std::string text = AssetReport(report, catalog, sections).text();
    const char* expected =
        "General: 1 asset (1 sound); all in place\n"
        "Start-up and menus: 3 assets (2 pictures, 1 skeleton); 2 missing, 0 unreadable, 1 of the "
        "wrong size\n"
        "  missing: Mainbg.png (picture, 768x1024)\n"
        "    the pack has menus/mainbg.png (another folder); the game looks for exactly "
        "Mainbg.png\n"
        "  missing: Boy.json (skeleton, 300x500)\n"
        "  wrong size: Play.png is 180x120, the catalog says 200x120 (its box decides hits and "
        "layout)\n"
        "Hand clinic (Hand_Viwe): 4 assets (1 sound, 1 particle, 2 atlases); 1 missing, 1 "
        "unreadable, 0 of "
        "the wrong size\n"
        "  missing: palm.atlas (atlas)\n"
        "  unreadable: Stars.plist (not a readable particle file)\n"
        "not in the catalog: menus/mainbg.png\n";
    // Compares only the start of the text, because the line for the oddly named second file
    // follows and isn't pinned here. The whole text is printed on failure.
    EXPECT_EQ(text.substr(0, std::string(expected).size()), expected) << text;
    // 8 assets less 3 missing and 1 unreadable leaves 4. Play.png has the wrong size but still
    // counts as present.
    EXPECT_NE(text.find("4 of 8 catalog assets present and readable; 3 missing, 1 unreadable, "
                        "1 of the wrong size, 2 other files\n"),
              std::string::npos)
        << text;
}

TEST_F(AssetReportTest, JsonParsesAndCarriesTheSameFindings) {
    const nlohmann::json json =
        nlohmann::json::parse(AssetReport(report, catalog, sections).json());
    EXPECT_EQ(json["complete"], false);
    EXPECT_EQ(json["catalogAssets"], 8);
    EXPECT_EQ(json["missing"], 3);
    // Has to stop the test on failure, since the lines below index into the sections, and a const
    // json must not be asked for an element that isn't there.
    ASSERT_EQ(json["sections"].size(), 3u);
    const nlohmann::json& menus = json["sections"][1];
    EXPECT_EQ(menus["name"], "Start-up and menus");
    EXPECT_EQ(menus["counts"]["picture"], 2);
    // The JSON names a kind even when its count is zero, while the text leaves such kinds out.
    EXPECT_EQ(menus["counts"]["sound"], 0);
    EXPECT_EQ(menus["missing"][0]["name"], "Mainbg.png");
    EXPECT_EQ(menus["missing"][0]["size"]["width"], 768);
    EXPECT_EQ(menus["missing"][0]["hints"][0]["file"], "menus/mainbg.png");
    EXPECT_EQ(menus["missing"][0]["hints"][0]["reason"], "another folder");
    EXPECT_EQ(menus["wrongSize"][0]["actual"]["width"], 180);
    EXPECT_FALSE(json["sections"][2]["missing"][0].contains("size")) << "atlases have no size";
    // A file name with quotes, a control character and a stray byte still parses.
    EXPECT_EQ(json["notInCatalog"][1], "odd \"name\"\x01\xef\xbf\xbd.png");
}

}  // namespace
}  // namespace tendwell::app
