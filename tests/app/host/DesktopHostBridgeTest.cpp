/*
 * Runs the desktop's answers to the game's host calls against a real but temporary file system.
 * The fixture points the environment and the shared FileUtils at a temporary directory, puts a
 * picture there, and gathers log lines and player notes for the tests to read. Calls go in by
 * method name through callStaticVoidMethod, and the results are read back as album files, notes,
 * exit counts or child processes. The PictureAlbum tests below go one level deeper and use a fixed
 * time to force name clashes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../ScopedEnvironment.h"
#include "app/TemporaryDirectory.h"
#include "engine/base/Log.h"
#include "engine/platform/DesktopHostBridge.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PictureAlbum.h"

namespace tendwell::app {
namespace {

namespace fs = std::filesystem;
using engine::DesktopHostBridge;

// Reads bytes unchanged. A file that can't be opened gives an empty string, so a missing file
// shows up as a failed comparison.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates the parent folders first, so callers may name a folder that doesn't exist yet. The
// stream is a temporary, closed at the end of the statement, so the content is on disk before the
// next step.
void writeFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

/// A desktop in a temporary home: a pictures folder from the environment,
/// and a writable directory whose name a shell would split and run.
class DesktopHostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        _environment.set("HOME", home());
        // This folder is only named, not created, so saving has to make it along with the
        // "Tendwell" folder that album() expects inside it.
        _environment.set("XDG_PICTURES_DIR", _root.getPath() + "My Pictures");
        // FileUtils is shared by the whole process, so the old path is kept for TearDown to put
        // back.
        _previousWritable = engine::FileUtils::instance().getWritablePath();
        engine::FileUtils::instance().setWritablePath(writable());
        writeFile(writable() + DesktopHostBridge::kPictureFile, "picture bytes");
        _logSink = engine::addLogSink([this](const std::string& line) { _log.push_back(line); });
        engine::setLogToStderr(false);
    }

    void TearDown() override {
        engine::setLogToStderr(true);
        // The sink writes to this fixture's _log, so it must be gone before the fixture is
        // destroyed.
        engine::removeLogSink(_logSink);
        engine::FileUtils::instance().setWritablePath(_previousWritable);
    }

    std::string home() const { return _root.getPath() + "home"; }
    // Ends in a slash because the picture's file name is appended to it directly.
    std::string writable() const { return _root.getPath() + "data; echo 'x' $(id)/"; }
    fs::path album() const { return fs::path(_root.getPath()) / "My Pictures" / "Tendwell"; }

    bool logged(const std::string& part) const {
        for (const std::string& line : _log) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    /// A stand-in xdg-open that writes its argument count and arguments to `record`.
    std::string fakeOpener(const std::string& record) {
        // The script prints one line for the argument count and one for each argument. It writes
        // to a ".part" file and renames it, so a test that waits for `record` never reads half of
        // it. `record` is put between single quotes, so its path must not contain one; that rules
        // out a place below writable().
        const std::string bin = _root.getPath() + "bin";
        writeFile(bin + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record +
                                         ".part'\n"
                                         "mv '" +
                                         record + ".part' '" + record + "'\n");
        ::chmod((bin + "/xdg-open").c_str(), 0755);
        return bin;
    }

    // `quits` is held by reference and must outlive the bridge. The notes go to this fixture,
    // while `leave` is copied as the fixed answer to the exit question.
    DesktopHostBridge bridgeAnswering(bool leave, int& quits) {
        return DesktopHostBridge(
            DesktopHostBridge::ExitActions{[leave] { return leave; }, [&quits] { ++quits; }},
            [this](const std::string& note) { _notes.push_back(note); });
    }

    testing::ScopedEnvironment _environment;
    TemporaryDirectory _root{"tendwell-host-test-"};
    std::vector<std::string> _log;
    std::vector<std::string> _notes;

private:
    std::string _previousWritable;
    int _logSink = 0;
};

TEST_F(DesktopHostBridgeTest, EachSaveToTheAlbumMakesANewFile) {
    int quits = 0;
    DesktopHostBridge bridge = bridgeAnswering(false, quits);
    // The three saves normally fall within one second and so compete for one time stamp.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(bridge.callStaticVoidMethod("any/Host", "SaveImageToAlbum"));
    }
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(album())) {
        names.insert(entry.path().filename().string());
        EXPECT_EQ(readAll(entry.path()), "picture bytes");
    }
    ASSERT_EQ(names.size(), 3u);
    // The number is optional because the first save in a second has none. With three saves it
    // can't go beyond 3, and it is lower if the clock ticks over between them.
    const std::regex pattern(R"(Tendwell-\d{8}-\d{6}(-[23])?\.png)");
    for (const std::string& name : names) {
        EXPECT_TRUE(std::regex_match(name, pattern)) << name;
    }
    EXPECT_TRUE(logged("host: saved " + album().string() + "/Tendwell-"));
    // The player is told each time where the photo went.
    ASSERT_EQ(_notes.size(), 3u);
    for (const std::string& note : _notes) {
        // Searching backwards from position 0 can match only at the start, so this is a "starts
        // with" test.
        EXPECT_EQ(note.rfind("Photo saved to " + album().string() + "/Tendwell-", 0), 0u) << note;
    }
}

TEST_F(DesktopHostBridgeTest, ShareWithoutXdgOpenLogsThePicturesPath) {
    // The folder doesn't exist, so no xdg-open can be found, not even one installed on the
    // machine. The call still returns true, as the share falls back to telling the player the
    // path.
    _environment.set("PATH", _root.getPath() + "empty");
    int quits = 0;
    DesktopHostBridge bridge = bridgeAnswering(false, quits);
    EXPECT_TRUE(bridge.callStaticVoidMethod("any/Host", "ShowShareDailog"));
    EXPECT_TRUE(logged(writable() + DesktopHostBridge::kPictureFile)) << "no path in the log";
    EXPECT_EQ(_notes, std::vector<std::string>{"Photo saved to " + writable() +
                                               DesktopHostBridge::kPictureFile});
}

TEST_F(DesktopHostBridgeTest, ShareHandsThePathToXdgOpenAsOneArgumentWithoutAShell) {
    const std::string record = _root.getPath() + "opened.txt";
    _environment.set("PATH", fakeOpener(record) + ":/usr/bin:/bin");
    int quits = 0;
    DesktopHostBridge bridge = bridgeAnswering(false, quits);
    ASSERT_TRUE(bridge.callStaticVoidMethod("any/Host", "ShowShareDailog"));

    // The viewer runs on its own; wait for it a little.
    for (int i = 0; i < 250 && !fs::exists(record); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A shell would have split the name at its blanks and run what follows ';'.
    EXPECT_EQ(readAll(record), "1\n" + writable() + DesktopHostBridge::kPictureFile + "\n");

    // The finished viewer is collected while the program runs on, not left a zombie.
    EXPECT_EQ(bridge.runningPrograms(), 1u);
    // Gives up after 250 waits of 20 ms, about five seconds. The count falls when
    // collectFinishedPrograms runs, not when the viewer ends, so the loop must keep calling it.
    for (int i = 0; i < 250 && bridge.runningPrograms() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        bridge.collectFinishedPrograms();
    }
    EXPECT_EQ(bridge.runningPrograms(), 0u);
    // Cleared so that the ECHILD below can only come from this waitpid. With WNOHANG a running
    // child would give 0 and an uncollected one its process id; -1 with ECHILD means no child is
    // left.
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "a child is still waiting to be collected";
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(DesktopHostBridgeTest, ExitDialogQuitsOnlyOnYesAndUnknownMethodsAreNotOffered) {
    int quitsAfterNo = 0;
    EXPECT_TRUE(bridgeAnswering(false, quitsAfterNo).callStaticVoidMethod("a/B", "showExitDialog"));
    EXPECT_EQ(quitsAfterNo, 0);

    int quitsAfterYes = 0;
    DesktopHostBridge leaving = bridgeAnswering(true, quitsAfterYes);
    EXPECT_TRUE(leaving.callStaticVoidMethod("a/B", "showExitDialog"));
    EXPECT_EQ(quitsAfterYes, 1);

    // Method names are matched with their exact case. A name that isn't offered returns false and
    // leaves the exit count alone.
    EXPECT_FALSE(leaving.callStaticVoidMethod("a/B", "showexitdialog"));
    EXPECT_FALSE(leaving.callStaticVoidMethod("a/B", ""));
    EXPECT_EQ(quitsAfterYes, 1);
    EXPECT_TRUE(leaving.callStaticVoidMethod("a/B", "showFullAd"));
}

class PictureAlbumTest : public ::testing::Test {
protected:
    // A fixed moment, so that every copy competes for the same name.
    static constexpr std::time_t kWhen = 1800000000;

    void SetUp() override { writeFile(source(), "new picture"); }

    std::string source() const { return _root.getPath() + "Image_Save.png"; }
    fs::path folder() const { return fs::path(_root.getPath()) / "album"; }

    TemporaryDirectory _root{"tendwell-album-test-"};
};

TEST_F(PictureAlbumTest, TakenNamesGetTheNextNumberAndKeepTheirContent) {
    const engine::PictureAlbum album(folder().string());
    const fs::path first = folder() / engine::PictureAlbum::nameFor(kWhen, 1);
    // Also creates the album folder and takes the plain, unnumbered name, so the next copies must
    // move on to 2 and 3.
    writeFile(first, "older picture");

    EXPECT_EQ(album.addCopyOf(source(), kWhen),
              (folder() / engine::PictureAlbum::nameFor(kWhen, 2)).string());
    EXPECT_EQ(album.addCopyOf(source(), kWhen),
              (folder() / engine::PictureAlbum::nameFor(kWhen, 3)).string());
    EXPECT_EQ(readAll(first), "older picture");
    EXPECT_EQ(readAll(folder() / engine::PictureAlbum::nameFor(kWhen, 3)), "new picture");
    // "Tendwell-" has 9 characters, the date 8, the dash 1 and the time 6, so the number starts at
    // index 24.
    EXPECT_EQ(engine::PictureAlbum::nameFor(kWhen, 3).substr(24), "-3.png");
}

TEST_F(PictureAlbumTest, ALinkPlantedUnderTheNextNameIsNotFollowed) {
    const fs::path elsewhere = fs::path(_root.getPath()) / "elsewhere.txt";
    writeFile(elsewhere, "keep me");
    // The folder must exist before a link can be created in it.
    fs::create_directories(folder());
    fs::create_symlink(elsewhere, folder() / engine::PictureAlbum::nameFor(kWhen, 1));

    // Opening the first name for writing would go through the link and overwrite elsewhere.txt.
    // The link has to count as a taken name instead.
    const std::string saved = engine::PictureAlbum(folder().string()).addCopyOf(source(), kWhen);
    EXPECT_EQ(saved, (folder() / engine::PictureAlbum::nameFor(kWhen, 2)).string());
    EXPECT_EQ(readAll(elsewhere), "keep me");
}

TEST_F(PictureAlbumTest, AMissingSourceSavesNothing) {
    const engine::PictureAlbum album(folder().string());
    EXPECT_EQ(album.addCopyOf(_root.getPath() + "absent.png", kWhen), "");
    // A failed copy must not leave an empty file behind that would occupy the name.
    EXPECT_FALSE(fs::exists(folder() / engine::PictureAlbum::nameFor(kWhen, 1)));
}

}  // namespace
}  // namespace tendwell::app
