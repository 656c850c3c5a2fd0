/*
 * Turns argument lists into option structs and exit codes, and checks both. The parser tests hand
 * CommandLine a list of words and read back the filled options, the error text and a Result of
 * Run, Help or Error. The two tests of runProgram go through the whole entry point with a factory
 * for DemoApp, and judge it by its exit code and by either the captured output or whether the
 * factory was called.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DemoApp.h"
#include "app/Program.h"

namespace tendwell::app {
namespace {

using Result = CommandLine::Result;

TEST(CommandLineTest, SizesAreWholeWidthByHeight) {
    engine::Size size;
    ASSERT_TRUE(CommandLine::parseSize("1080x1920", size));
    EXPECT_EQ(size, engine::Size(1080, 1920));
    // The empty string, a side left out, a zero, a minus sign, a fraction, a capital X, a third
    // number and a leading space are all refused. There is an upper limit too: 1920 passes above,
    // 20000 does not.
    for (const char* bad : {"", "x", "768", "768x", "x1024", "768x0", "-1x5", "7.5x9", "768X1024",
                            "20000x20", "768x1024x2", " 768x1024"}) {
        EXPECT_FALSE(CommandLine::parseSize(bad, size)) << bad;
    }
}

TEST(CommandLineTest, ReplayTakesItsScriptAndOptionsInEitherSpelling) {
    ReplayOptions options;
    std::string error;
    // The script is the one word that belongs to no option, and it may stand between options.
    // "--seed=42" and "--size 1024x768" are the two spellings of an option with its value.
    ASSERT_EQ(
        CommandLine::parseReplay(
            {"--seed=42", "run.txt", "--trace", "out.txt", "--size", "1024x768"}, options, error),
        Result::Run)
        << error;
    EXPECT_EQ(options.script, "run.txt");
    EXPECT_EQ(options.seed, 42u);
    EXPECT_EQ(options.trace, "out.txt");
    EXPECT_EQ(options.size, engine::Size(1024, 768));
    // An option that is not given keeps its default, here an empty directory name.
    EXPECT_TRUE(options.shots.empty());
}

TEST(CommandLineTest, TheStartSwitchNamesASceneWithItsVariantAndPatient) {
    PlayOptions play;
    std::string error;
    ASSERT_EQ(CommandLine::parsePlay({"--scene", "Color_View", "--level=2", "--patient", "3"}, play,
                                     error),
              Result::Run)
        << error;
    EXPECT_EQ(play.start.name, "Color_View");
    EXPECT_EQ(play.start.level, 2);
    EXPECT_EQ(play.start.patient, 3);

    // Without --scene the start stays unset and the level keeps -1, so a level that was not given
    // differs from any level typed as zero or more.
    ReplayOptions replay;
    ASSERT_EQ(CommandLine::parseReplay({"run.txt"}, replay, error), Result::Run);
    EXPECT_FALSE(replay.start.isSet());
    EXPECT_EQ(replay.start.level, -1);
}

TEST(CommandLineTest, AStartSceneTheApplicationLacksIsRefusedBeforeLaunch) {
    bool launched = false;
    // The flag is captured by reference, so it turns true as soon as runProgram asks for an
    // application at all.
    const engine::ApplicationFactory factory = [&launched] {
        launched = true;
        return std::make_unique<DemoApp>();
    };
    // The hook refuses a scene by returning false and leaving the reason in error.
    const StartSceneHook refuse = [](const StartScene& start, std::string& error) {
        error = "no scene " + start.name;
        return false;
    };
    EXPECT_EQ(runProgram({"replay", "missing.txt", "--scene", "Nowhere"}, factory, refuse), 2);
    // With no hook to ask, a start scene is refused as well: the result is again 2 and the factory
    // stays untouched.
    EXPECT_EQ(runProgram({"play", "--scene", "Nowhere"}, factory, nullptr), 2);
    EXPECT_FALSE(launched);
}

TEST(CommandLineTest, VerboseIsASwitchWithoutAValueAnywhereInPlay) {
    PlayOptions play;
    std::string error;
    ASSERT_EQ(CommandLine::parsePlay({"--size", "400x300"}, play, error), Result::Run) << error;
    EXPECT_FALSE(play.verbose);
    // The switch stands right before another option on purpose. If it took a value it would
    // swallow "--size" and leave "400x300" as a stray word.
    ASSERT_EQ(
        CommandLine::parsePlay({"--assets", "pack", "--verbose", "--size", "400x300"}, play, error),
        Result::Run)
        << error;
    EXPECT_TRUE(play.verbose);
    EXPECT_EQ(play.assets, "pack");
    EXPECT_EQ(play.size, engine::Size(400, 300));
    // Replay writes a trace of its own; the switch is not one of its options.
    ReplayOptions replay;
    EXPECT_EQ(CommandLine::parseReplay({"a.txt", "--verbose"}, replay, error), Result::Error);
}

TEST(CommandLineTest, MalformedArgumentsAreErrorsThatSayWhy) {
    struct Case {
        std::vector<std::string> arguments;
        const char* messagePart;
    };
    // Each messagePart is only a piece of the expected message, so the wording around it may
    // change. The long seed has 23 digits, more than 64 bits can hold, and must be an error and
    // not wrap round. "--shots=" shows that an empty value counts as a bad one.
    const Case cases[] = {
        {{}, "which script"},
        {{"a.txt", "b.txt"}, "unexpected argument \"b.txt\""},
        {{"a.txt", "--seed", "-3"}, "bad value \"-3\" for --seed"},
        {{"a.txt", "--seed", "99999999999999999999999"}, "--seed"},
        {{"a.txt", "--trace"}, "--trace needs a value"},
        {{"a.txt", "--colour", "red"}, "unknown option --colour"},
        {{"a.txt", "--shots="}, "--shots"},
        {{"a.txt", "--level", "2"}, "--level and --patient go with --scene"},
        {{"a.txt", "--scene", "Color_View", "--patient", "two"}, "bad value \"two\" for --patient"},
    };
    for (const Case& c : cases) {
        // Options and error are made anew for each case, so a message left by one case cannot
        // satisfy the next.
        ReplayOptions options;
        std::string error;
        EXPECT_EQ(CommandLine::parseReplay(c.arguments, options, error), Result::Error);
        EXPECT_NE(error.find(c.messagePart), std::string::npos) << error;
    }
    PlayOptions play;
    std::string error;
    EXPECT_EQ(CommandLine::parsePlay({"--size", "big"}, play, error), Result::Error);
    // Help is a result of its own, neither Run nor Error, and is still found after a complete
    // option.
    EXPECT_EQ(CommandLine::parsePlay({"--assets", "pack", "--help"}, play, error), Result::Help);
}

TEST(CommandLineTest, ProgramAnswersHelpAndRefusesUnknownCommands) {
    const engine::ApplicationFactory factory = [] { return std::make_unique<DemoApp>(); };
    ::testing::internal::CaptureStdout();
    // Asking for help is a success, for the program as well as for a single command, and the text
    // goes to standard output.
    EXPECT_EQ(runProgram({"--help"}, factory), 0);
    EXPECT_EQ(runProgram({"check-assets", "--help"}, factory), 0);
    const std::string help = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(help.find("usage: tendwell COMMAND"), std::string::npos);
    EXPECT_NE(help.find("usage: tendwell check-assets DIR"), std::string::npos);

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(runProgram({"--version"}, factory), 0);
    const std::string version = ::testing::internal::GetCapturedStdout();
    // MatchesRegex has to match the whole text, so the version line and its newline must be all
    // that is printed.
    EXPECT_TRUE(
        ::testing::Matches(::testing::MatchesRegex("tendwell [0-9]+\\.[0-9]+\\.[0-9]+\n"))(version))
        << version;

    ::testing::internal::CaptureStderr();
    // Usage errors give 2 and write to standard error. A replay without a script also points to
    // the help of that command.
    EXPECT_EQ(runProgram({"dance"}, factory), 2);
    EXPECT_EQ(runProgram({"replay"}, factory), 2);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("unknown command \"dance\""), std::string::npos) << errors;
    EXPECT_NE(errors.find("tendwell replay --help"), std::string::npos) << errors;
}

}  // namespace
}  // namespace tendwell::app
