/*
 * Sends log lines to the terminal, to in-memory sinks and to a log file, and checks which of them
 * receives what. Warnings and plain lines differ only in whether a quiet terminal shows them;
 * sinks and the file get both. The terminal switches are global, so the fixture puts them back
 * after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/LogFile.h"
#include "tests/support/ScratchDirectory.h"

namespace engine {
namespace {

/// Restores the terminal's defaults whatever a test changed.
class LogTest : public ::testing::Test {
protected:
    void TearDown() override {
        setStderrShowsEverything(true);
        setLogToStderr(true);
    }
};

TEST_F(LogTest, QuietTerminalShowsOnlyWarningsWhileSinksHearEveryLine) {
    std::vector<std::string> heard;
    // The sink writes into a local vector by reference, so it has to be removed before that vector
    // goes out of scope.
    const int sink = addLogSink([&heard](const std::string& line) { heard.push_back(line); });
    setStderrShowsEverything(false);
    ::testing::internal::CaptureStderr();
    log("select %d", 1);
    // The arguments are formatted before delivery: the sink gets the finished text without a line
    // end, while the terminal gets one added.
    logWarning("cannot read %s", "a.png");
    const std::string terminal = ::testing::internal::GetCapturedStderr();
    removeLogSink(sink);

    EXPECT_EQ(terminal, "cannot read a.png\n");
    // The lines read the same either way: a trace does not know the level.
    EXPECT_EQ(heard, (std::vector<std::string>{"select 1", "cannot read a.png"}));
}

TEST_F(LogTest, ByDefaultTheTerminalShowsEverything) {
    ::testing::internal::CaptureStderr();
    log("one");
    logWarning("two");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "one\ntwo\n");
}

TEST_F(LogTest, LogFileGetsEveryLineUntilItCloses) {
    const testing::ScratchDirectory root;
    const std::string path = root / "tendwell.log";
    setLogToStderr(false);
    {
        // The inner scope ends the file's life before the next log call, so "after" must not reach
        // it and the text can be read back complete.
        LogFile file(path);
        ASSERT_TRUE(file.isOpen());
        log("first");
        logWarning("second");
    }
    log("after");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "first\nsecond\n");
}

TEST_F(LogTest, ALogFileThatCannotBeOpenedListensToNothing) {
    const testing::ScratchDirectory root;
    // The folders in this path do not exist, so opening fails; the object must still be usable and
    // the log call below must simply return.
    LogFile file(root / "no/such/folder/tendwell.log");
    EXPECT_FALSE(file.isOpen());
    setLogToStderr(false);
    log("still fine");
}

}  // namespace
}  // namespace engine
