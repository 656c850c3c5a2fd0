/*
 * Feeds text to ReplayScript::parse and checks the commands or the error that come out; no
 * application is started. One test reads a long valid script and looks at the kind, line number
 * and values of its commands. The parameterised test plants one bad line in a valid script and
 * expects a message with its line number and no commands at all.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/ReplayScript.h"

namespace tendwell::app {
namespace {

using Kind = ScriptCommand::Kind;

TEST(ReplayScriptTest, ReadsEveryCommandWithItsLineAndSkipsCommentsAndBlankLines) {
    const std::string text =
        "# a whole-line comment\n"
        "\n"
        "wait 0.5\n"
        "tap 10 20   # after a command\n"
        "down 1 2\n"
        "move 3.5 -4\n"
        "up 5 6\n"
        "drag 0 0 100 50 4 0.25\r\n"
        "key back\n"
        "background\n"
        "foreground\n"
        "shot shots/first.png\n"
        "expect scene Main_Screen\n";
    ReplayScript script;
    std::string error;
    ASSERT_TRUE(script.parse(text, error)) << error;
    const auto& commands = script.getCommands();
    // The text has 13 lines, of which the comment and the blank one give no command.
    ASSERT_EQ(commands.size(), 11u);

    EXPECT_EQ(commands[0].kind, Kind::Wait);
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_FLOAT_EQ(commands[0].seconds, 0.5f);
    EXPECT_EQ(commands[1].kind, Kind::Tap);
    EXPECT_EQ(commands[1].point, engine::Vec2(10, 20));
    EXPECT_EQ(commands[3].kind, Kind::Move);
    // Coordinates may be fractions and may be negative.
    EXPECT_EQ(commands[3].point, engine::Vec2(3.5f, -4));

    // This line ends in a carriage return and a newline. The carriage return must not stick to the
    // last number, or 0.25 would not parse.
    const ScriptCommand& drag = commands[5];
    EXPECT_EQ(drag.kind, Kind::Drag);
    EXPECT_EQ(drag.line, 8);
    EXPECT_EQ(drag.point, engine::Vec2(0, 0));
    EXPECT_EQ(drag.to, engine::Vec2(100, 50));
    EXPECT_EQ(drag.steps, 4);
    EXPECT_FLOAT_EQ(drag.seconds, 0.25f);

    EXPECT_EQ(commands[6].kind, Kind::BackKey);
    EXPECT_EQ(commands[7].kind, Kind::Background);
    EXPECT_EQ(commands[8].kind, Kind::Foreground);
    EXPECT_EQ(commands[9].kind, Kind::Shot);
    EXPECT_EQ(commands[9].name, "shots/first.png");
    EXPECT_EQ(commands[10].kind, Kind::ExpectScene);
    EXPECT_EQ(commands[10].name, "Main_Screen");
    // A single shot command is enough to set this.
    EXPECT_TRUE(script.hasShots());
}

// The label becomes part of the test name, so GoogleTest wants it unique and made of letters,
// digits or underscores. The messagePart is a piece of the message that follows the line number.
struct MalformedCase {
    const char* label;
    const char* badLine;
    const char* messagePart;
};

class MalformedScriptTest : public ::testing::TestWithParam<MalformedCase> {};

// The bad line sits on line 3 behind valid ones: the error must name it, and
// nothing of the script may be kept.
TEST_P(MalformedScriptTest, StopsAtTheLineWithItsNumber) {
    const MalformedCase& c = GetParam();
    ReplayScript script;
    std::string error;
    // The "wait 1" before the bad line has already been read when the error turns up, so it has to
    // be dropped again for the list to end empty.
    EXPECT_FALSE(script.parse(std::string("wait 1\n# fine\n") + c.badLine + "\ntap 1 1\n", error));
    EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.messagePart), std::string::npos) << error;
    EXPECT_TRUE(script.getCommands().empty());
}

// A wrong number of arguments is answered with the usage of the command, such as "tap X Y". The
// value 1e300 fits a double but not a float, whose largest value is about 3.4e38, so it counts as
// no number. The 1e9 seconds are a valid number but lie above the allowed range. Names of shots
// must be relative and must not climb out of their directory.
INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedScriptTest,
    ::testing::Values(MalformedCase{"unknown", "jump 1 2", "unknown command \"jump\""},
                      MalformedCase{"missingArgument", "tap 10", "tap X Y"},
                      MalformedCase{"extraArgument", "wait 1 2", "wait SECONDS"},
                      MalformedCase{"notANumber", "tap 10 abc", "\"abc\" is not a number"},
                      MalformedCase{"trailingJunk", "tap 10 20px", "\"20px\" is not a number"},
                      MalformedCase{"infinite", "wait inf", "not a number"},
                      MalformedCase{"beyondAFloat", "down 1e300 1", "\"1e300\" is not a number"},
                      MalformedCase{"negativeWait", "wait -1", "SECONDS must be from 0"},
                      MalformedCase{"endlessDrag", "drag 0 0 1 1 2 1e9", "SECONDS must be from 0"},
                      MalformedCase{"zeroSteps", "drag 0 0 1 1 0 1", "STEPS"},
                      MalformedCase{"fractionalSteps", "drag 0 0 1 1 2.5 1", "STEPS"},
                      MalformedCase{"otherKey", "key enter", "key back"},
                      MalformedCase{"shotEscapes", "shot ../outside.png", "not a file name"},
                      MalformedCase{"shotAbsolute", "shot /etc/passwd", "not a file name"},
                      MalformedCase{"shotWithoutName", "shot", "shot NAME"},
                      MalformedCase{"expectWhat", "expect sound tap.mp3", "expect scene NAME"}),
    [](const auto& test) { return std::string(test.param.label); });

}  // namespace
}  // namespace tendwell::app
