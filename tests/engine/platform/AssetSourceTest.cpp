// Asset files from the sources a platform sets up, behind the search paths.

#include "engine/platform/AssetSource.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/platform/FileUtils.h"
#include "tests/support/ScratchDirectory.h"

namespace engine {
namespace {

using testing::ScratchDirectory;

/// Files that live outside the file system, as the app package's do.
class MemoryAssetSource : public AssetSource {
public:
    explicit MemoryAssetSource(std::map<std::string, std::string> files)
        : _files(std::move(files)) {}

    std::string locate(const std::string& name) const override {
        // The prefix is what owns and read later recognise; an empty string tells the caller that
        // this source does not have the file.
        return _files.count(name) ? "memory:" + name : "";
    }
    bool owns(const std::string& location) const override {
        // Goes by the prefix alone, so a location whose file is not in the map is still claimed,
        // and read is the one to report the failure.
        return location.starts_with("memory:");
    }
    bool read(const std::string& location, std::vector<uint8_t>& bytes) const override {
        // The prefix "memory:" is seven characters long, so "memory:Hand.json" looks up Hand.json.
        // The location must be one that owns accepts, since substr throws on a text shorter than
        // seven.
        const auto found = _files.find(location.substr(7));
        if (found == _files.end()) {
            return false;
        }
        bytes.assign(found->second.begin(), found->second.end());
        return true;
    }

private:
    std::map<std::string, std::string> _files;
};

class AssetSourceTest : public ::testing::Test {
protected:
    // The sources are registered globally, not in the fixture's FileUtils, so they are cleared on
    // both sides of a test to keep one test's sources out of the next.
    void SetUp() override { AssetSources::clear(); }
    void TearDown() override { AssetSources::clear(); }

    std::string contentOf(const std::string& name) const {
        std::string text;
        const std::string location = files.fullPathForFilename(name);
        // An empty location ends the expression before any read, so a name that is not found and a
        // file that cannot be read both give "(none)".
        return !location.empty() && FileUtils::readTextFile(location, text) ? text : "(none)";
    }

    ScratchDirectory scratch;
    FileUtils files;
};

TEST_F(AssetSourceTest, FolderGivesPlainPathsToItsFilesOnly) {
    scratch.write("pack/Bg.png", "bg");
    scratch.write("pack/sub/Tool.png", "tool");
    scratch.write("outside.png", "outside");
    // A directory with a file's name, to show that existing is not enough for locate.
    std::filesystem::create_directories(scratch / "pack/folder.png");
    const FolderAssetSource folder(scratch / "pack");

    EXPECT_EQ(folder.locate("Bg.png"), scratch / "pack/Bg.png");
    EXPECT_EQ(folder.locate("sub/Tool.png"), scratch / "pack/sub/Tool.png");
    EXPECT_FALSE(folder.owns(scratch / "pack/Bg.png"));  // FileUtils reads it as a file
    // Both names with ".." lead to outside.png, which does exist, so the empty answer comes from
    // leaving the folder and not from a missing file.
    for (const char* name : {"Missing.png", "folder.png", "../outside.png", "sub/../../outside.png",
                             "", "/etc/passwd"}) {
        EXPECT_EQ(folder.locate(name), "") << name;
    }
}

TEST_F(AssetSourceTest, SearchPathsComeFirstThenEachSourceInTurn) {
    scratch.write("writable/Image_Save.png", "saved");
    scratch.write("writable/Bg.png", "from the writable directory");
    scratch.write("pack/Bg.png", "from the folder");
    scratch.write("pack/Both.png", "from the folder");
    // Bg.png is in the search path and the folder, Both.png in the folder and in memory, so the
    // content shows which place answered. Between the sources, the one added first wins.
    files.setSearchPaths({scratch / "writable"});
    AssetSources::add(std::make_unique<FolderAssetSource>(scratch / "pack"));
    AssetSources::add(std::make_unique<MemoryAssetSource>(
        std::map<std::string, std::string>{{"Both.png", "from memory"}, {"Only.png", "memory"}}));

    EXPECT_EQ(contentOf("Bg.png"), "from the writable directory");
    EXPECT_EQ(contentOf("Both.png"), "from the folder");
    EXPECT_EQ(contentOf("Only.png"), "memory");
    EXPECT_EQ(contentOf("Image_Save.png"), "saved");
    EXPECT_EQ(files.fullPathForFilename("Nowhere.png"), "");
}

TEST_F(AssetSourceTest, LocationsOutsideTheFileSystemAreReadThroughTheirSource) {
    AssetSources::add(std::make_unique<MemoryAssetSource>(
        std::map<std::string, std::string>{{"Hand.json", "{}"}}));
    const std::string location = files.fullPathForFilename("Hand.json");
    EXPECT_EQ(location, "memory:Hand.json");

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(FileUtils::readFile(location, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "{}");
    // The location has the right prefix but no file behind it. The vector still holds "{}" from
    // the read above, so finding it empty shows that a failed read clears it.
    EXPECT_FALSE(FileUtils::readFile("memory:Gone.json", bytes));
    EXPECT_TRUE(bytes.empty());

    // Ordinary files are still read from disk.
    const std::string onDisk = scratch.write("plain.txt", "plain");
    ASSERT_TRUE(FileUtils::readFile(onDisk, bytes));
    EXPECT_EQ(bytes.size(), 5u);
}

TEST_F(AssetSourceTest, ClearedSourcesAreNoLongerAsked) {
    scratch.write("pack/Bg.png", "bg");
    AssetSources::add(std::make_unique<FolderAssetSource>(scratch / "pack"));
    // This lookup shows that the source did answer before, so the empty result after clear comes
    // from its removal.
    ASSERT_NE(files.fullPathForFilename("Bg.png"), "");
    AssetSources::clear();
    EXPECT_EQ(files.fullPathForFilename("Bg.png"), "");
}

}  // namespace
}  // namespace engine
