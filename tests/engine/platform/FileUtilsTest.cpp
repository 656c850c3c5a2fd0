/*
 * Checks how FileUtils turns a name into a path and how it moves bytes to and from disk, using
 * real files in a scratch directory. Lookups go through the fixture's own FileUtils object, to
 * which a test gives its search paths; reading, atomic writing, the name check and the removal of
 * stale temporaries are static calls. Tests that count log messages create their LogCapture after
 * the setup, right before the calls they examine.
 */
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::ScratchDirectory;

class FileUtilsTest : public ::testing::Test {
protected:
    ScratchDirectory scratch;
    FileUtils files;
};

// --- search paths -----------------------------------------------------------

TEST_F(FileUtilsTest, SearchPathsEndWithASlashAndAreNotRepeated) {
    files.setSearchPaths({scratch / "a", scratch / "b/"});
    // The path b is already listed with its slash, so this moves it to the front instead of adding
    // it again: a/, b/ becomes b/, a/.
    files.addSearchPath(scratch / "b", /*front=*/true);

    EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{scratch / "b/", scratch / "a/"}));
}

TEST_F(FileUtilsTest, FirstSearchPathHoldingTheFileWins) {
    scratch.write("a/shared.png", "from a");
    scratch.write("b/shared.png", "from b");
    scratch.write("b/only_b.png", "b");
    scratch.write("b/sub/nested.png", "nested");
    files.setSearchPaths({scratch / "a", scratch / "b"});

    EXPECT_EQ(files.fullPathForFilename("shared.png"), scratch / "a/shared.png");
    EXPECT_EQ(files.fullPathForFilename("only_b.png"), scratch / "b/only_b.png");
    EXPECT_EQ(files.fullPathForFilename("sub/nested.png"), scratch / "b/sub/nested.png");

    // Moving b ahead of a changes the answer for a name that was already looked up, so an earlier
    // result must not stick.
    files.addSearchPath(scratch / "b", /*front=*/true);
    EXPECT_EQ(files.fullPathForFilename("shared.png"), scratch / "b/shared.png");
}

TEST_F(FileUtilsTest, NameFoundNowhereIsEmptyAndQuiet) {
    // This also creates the directory a/sub, which the lookup of "sub" below must not take for a
    // file.
    scratch.write("a/sub/file.png", "x");
    files.setSearchPaths({scratch / "a"});
    LogCapture log;

    EXPECT_EQ(files.fullPathForFilename("absent.png"), "");
    EXPECT_FALSE(files.isFileExist("absent.png"));
    EXPECT_EQ(files.fullPathForFilename("sub"), "") << "a directory is not a file";
    EXPECT_TRUE(log.lines().empty());
}

// --- names that would leave the search paths --------------------------------

struct NameCase {
    std::string name;
    bool safe;
};

class FileNameSafetyTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNameSafetyTest, IsSafeRelativeName) {
    EXPECT_EQ(FileUtils::isSafeRelativeName(GetParam().name), GetParam().safe)
        << "name: " << GetParam().name;
}

// A name is refused when one of its components is exactly "..", even if the path as a whole would
// stay inside, as a/../b does. Dots within a longer component are fine, as in ..Ball.png or
// a/.../b. The explicit lengths 3 and 9 keep the null bytes in the last two names, which a plain
// literal would cut off.
INSTANTIATE_TEST_SUITE_P(
    Names, FileNameSafetyTest,
    ::testing::Values(NameCase{"Ball.png", true}, NameCase{"dir/Ball.png", true},
                      NameCase{"./Ball.png", true}, NameCase{"..Ball.png", true},
                      NameCase{"Ball..png", true}, NameCase{"a/.../b", true}, NameCase{"", false},
                      NameCase{"..", false}, NameCase{"../x", false}, NameCase{"a/..", false},
                      NameCase{"a/../b", false}, NameCase{"a/../../b", false},
                      NameCase{"/etc/passwd", false}, NameCase{std::string("a\0b", 3), false},
                      NameCase{std::string("Ball.png\0", 9), false}));

TEST_F(FileUtilsTest, EscapingNamesAreRefusedAndLoggedEvenWhenTheTargetExists) {
    scratch.write("secret.txt", "outside");
    scratch.write("a/b/inside.txt", "inside");
    files.setSearchPaths({scratch / "a/b"});

    // From a/b, two steps up reach secret.txt, which exists, and so does the absolute path to it;
    // the refusal therefore rests on the name and not on a missing file. The capture is made anew
    // for each name, so every one of them must log exactly once.
    for (const std::string& name :
         {std::string("../../secret.txt"), std::string("x/../../../secret.txt"),
          scratch / "secret.txt", std::string("/etc/passwd"), std::string()}) {
        LogCapture log;
        EXPECT_EQ(files.fullPathForFilename(name), "") << name;
        EXPECT_EQ(log.count("refused file name"), 1) << name;
    }
    EXPECT_EQ(files.fullPathForFilename("inside.txt"), scratch / "a/b/inside.txt");
}

// --- writable directory -----------------------------------------------------

TEST_F(FileUtilsTest, WritablePathIsCreatedAndEndsWithASlash) {
    // Neither data nor documents exists yet, so both levels have to be created; the slash is added
    // to the path given without one.
    files.setWritablePath(scratch / "data/documents");

    EXPECT_EQ(files.getWritablePath(), scratch / "data/documents/");
    EXPECT_TRUE(std::filesystem::is_directory(scratch / "data/documents"));
}

// --- reading and writing ----------------------------------------------------

TEST_F(FileUtilsTest, ReadFileReturnsEveryByte) {
    // The length 11 keeps the null byte inside the string: three letters, the bytes 0, 1 and 0xff,
    // then a space and "tail". A read that stopped at the null or changed bytes above 127 would
    // show.
    const std::string content("PNG\0\x01\xff tail", 11);
    const std::string path = scratch.write("blob.bin", content);

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(FileUtils::readFile(path, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);

    std::string text;
    ASSERT_TRUE(FileUtils::readTextFile(path, text));
    EXPECT_EQ(text, content);
}

TEST_F(FileUtilsTest, ReadingAMissingFileOrADirectoryFails) {
    // The buffers start with old content, so finding them empty shows that a failed read clears
    // them and callers cannot mistake stale bytes for the file's.
    std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_FALSE(FileUtils::readFile(scratch / "absent", bytes));
    EXPECT_TRUE(bytes.empty());
    std::string text = "stale";
    EXPECT_FALSE(FileUtils::readTextFile(scratch.path(), text));
    EXPECT_TRUE(text.empty());
}

TEST_F(FileUtilsTest, AtomicWriteReplacesContentAndLeavesNoTemporaryFile) {
    // The old content is longer than the new, so a write over it in place would leave a tail
    // behind.
    const std::string path = scratch.write("out/Image_Save.png", "old content, longer than new");

    const std::string fresh = "new";
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, fresh.data(), fresh.size()));
    EXPECT_EQ(scratch.read("out/Image_Save.png"), "new");

    ASSERT_TRUE(FileUtils::writeFileAtomically(scratch / "out/empty.bin", "", 0));
    EXPECT_EQ(scratch.read("out/empty.bin"), "");
    // The listing must hold the two targets alone; a temporary file left by either write would
    // appear here.
    EXPECT_EQ(scratch.list("out"), (std::vector<std::string>{"Image_Save.png", "empty.bin"}));
}

TEST_F(FileUtilsTest, AtomicWriteIntoAMissingDirectoryFailsAndLogs) {
    LogCapture log;
    EXPECT_FALSE(FileUtils::writeFileAtomically(scratch / "missing/file.txt", "x", 1));
    EXPECT_EQ(log.lines().size(), 1u);
    // The missing directory is not created on the way, and no temporary file ends up beside it.
    EXPECT_TRUE(scratch.list().empty());
}

TEST_F(FileUtilsTest, StaleTemporariesOfKilledWritesAreRemovedAndNothingElse) {
    scratch.write("w/Image_Save.png", "photo");
    scratch.write("w/Image_Save.png.tmp.a1B2c3", "half a photo");
    scratch.write("w/UserDefault.xml.tmp.ZZ9zz9", "<settings");
    // A stale temporary ends in ".tmp." and six letters or digits. Each of these names misses
    // that: no such ending, three characters, seven characters, or six with a hyphen among them.
    const std::vector<std::string> kept = {"Image_Save.png", "notes.tmp", "x.tmp.abc",
                                           "x.tmp.abcdefg", "x.tmp.ab-def"};
    for (const std::string& name : kept) {
        scratch.write("w/" + name, "keep");
    }
    // The name fits the pattern, but it belongs to a directory, and only files are removed.
    std::filesystem::create_directory(scratch / "w/dir.tmp.abcdef");
    LogCapture log;

    EXPECT_EQ(FileUtils::removeStaleTemporaries(scratch / "w"), 2);
    std::vector<std::string> expected = kept;
    expected.push_back("dir.tmp.abcdef");
    // The listing comes back sorted, so the expected names need the same order, capitals before
    // small letters.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(scratch.list("w"), expected);
    EXPECT_EQ(log.count("removed 2 unfinished temporary files"), 1);
    // A second pass finds nothing left to remove, so the count covers one call and does not add
    // up.
    EXPECT_EQ(FileUtils::removeStaleTemporaries(scratch / "w"), 0);
}

// --- links and entries that are not files ------------------------------------

TEST_F(FileUtilsTest, LinksMayNotLeadOutOfTheirSearchPath) {
    scratch.write("outside/secret.png", "secret");
    scratch.write("pack/real.png", "real");
    std::filesystem::create_symlink(scratch / "outside/secret.png", scratch / "pack/out.png");
    // A relative target is resolved from the link's own directory, so this link stays within pack,
    // while the other two point to places outside it.
    std::filesystem::create_symlink("real.png", scratch / "pack/in.png");
    std::filesystem::create_symlink(scratch / "outside", scratch / "pack/dir");
    files.setSearchPaths({scratch / "pack"});

    // The answer is the path of the link itself, not that of the file it points to.
    EXPECT_EQ(files.fullPathForFilename("in.png"), scratch / "pack/in.png");
    EXPECT_EQ(files.fullPathForFilename("out.png"), "");
    EXPECT_EQ(files.fullPathForFilename("dir/secret.png"), "");
    // The text is the search path followed by the reason. A usable entry and an absent one both
    // give an empty text, so emptiness alone does not mean that the file exists.
    EXPECT_EQ(files.unusableEntry("out.png"),
              scratch / "pack/" + ": a link that leads out of the pack");
    EXPECT_EQ(files.unusableEntry("in.png"), "");
    EXPECT_EQ(files.unusableEntry("absent.png"), "");
}

}  // namespace
}  // namespace engine
