/*
 * Replays short scripts into small applications through runReplay and judges each run by its exit
 * code, its standard error and its trace. The fixture writes the script into a temporary
 * directory, runs it and reads the trace file back as lines. TraceApp starts the scene, and the
 * listeners of TraceLayer turn touches and the back key into log, sound, file, host and scene
 * events. The trace carries engine time in steps of a sixtieth of a second, so the expected lines
 * can be exact. Exit code 0 means the script ran through, 1 that an expectation failed, 2 that the
 * script was refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DemoApp.h"
#include "app/ReplayCommand.h"
#include "app/TemporaryDirectory.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace tendwell::app {
namespace {

using engine::Vec2;

/// A scene that turns every kind of input into trace events: touches are
/// logged (the first one also plays a sound and writes a file), the back key
/// asks the host for its exit dialog and moves on to the scene "Second". A
/// red square marks the top-left corner, to tell an upright picture.
class TraceLayer : public engine::Layer {
public:
    // The constructor is private, so layers come from here, already initialised and handed to the
    // autorelease pool. The result of init() is not looked at because it returns true on every
    // path.
    static TraceLayer* create() {
        auto* layer = new TraceLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }

    bool init() override {
        Layer::init();
        engine::Texture2D* red = engine::Texture2D::create(100, 100);
        red->fill(engine::Color4B{255, 0, 0, 255});
        engine::Sprite* corner = engine::Sprite::createWithTexture(red);
        // The centre lies 1024 - 974 = 50 units below the top edge, since y grows upward. The
        // picture test therefore looks for red in row 50.
        corner->setPosition(Vec2(50, 974));
        addChild(corner);

        auto* touches = engine::EventListenerTouchOneByOne::create();
        // Each down logs, plays and writes in this order, and the trace must show the three events
        // in the same order. Returning true keeps the touch with this listener for the moves and
        // the end.
        touches->onTouchBegan = [](engine::Touch* touch, engine::Event*) {
            // Coordinates are rounded to whole numbers, which keeps the expected trace lines free
            // of fractions.
            engine::log("down %.0f,%.0f", touch->getLocation().x, touch->getLocation().y);
            engine::AudioEngine::get().playEffect("tap.mp3", false, 1, 0, 1);
            // The file goes into the writable directory of the run, but the trace names it just
            // "touch.txt", so the expected line does not depend on where that directory is.
            const std::string path = engine::FileUtils::instance().getWritablePath() + "touch.txt";
            engine::FileUtils::writeFileAtomically(path, "x", 1);
            return true;
        };
        touches->onTouchMoved = [](engine::Touch* touch, engine::Event*) {
            engine::log("move %.0f,%.0f", touch->getLocation().x, touch->getLocation().y);
        };
        touches->onTouchEnded = [](engine::Touch* touch, engine::Event*) {
            engine::log("up %.0f,%.0f", touch->getLocation().x, touch->getLocation().y);
        };
        auto* keys = engine::EventListenerKeyboard::create();
        // The listener acts on the release of the key, and keys other than Back do nothing.
        keys->onKeyReleased = [](engine::KeyCode code, engine::Event*) {
            if (code != engine::KeyCode::Back) {
                return;
            }
            // The host call comes before the change of scene, and the trace lists "host
            // showExitDialog" before "scene Second". Only the method name appears there, not the
            // class.
            engine::hostBridge().callStaticVoidMethod("org/example/Host", "showExitDialog");
            engine::Scene* second = engine::Scene::create();
            second->setSceneName("Second");
            engine::Director::getInstance()->replaceScene(second);
        };
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
        dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
        return true;
    }

private:
    TraceLayer() = default;
};

/// Launches TraceLayer's scene "First" after setting the effects volume and
/// logging one random number; pauses and resumes the effects with the app.
class TraceApp : public engine::Application {
public:
    // The order of these calls fixes the first lines of the trace: volume, random number, scene.
    // The seed test reads the random number from index 1, so another traced call placed before it
    // would break that test.
    bool applicationDidFinishLaunching() override {
        engine::AudioEngine::get().setEffectsVolume(0.5f);
        engine::log("random %u", engine::random().next());
        engine::Scene* first = engine::Scene::create();
        first->setSceneName("First");
        first->addChild(TraceLayer::create());
        engine::Director::getInstance()->runWithScene(first);
        return true;
    }
    // The pause and the resume of the effects are what make the trip to the background visible in
    // the trace, as "sound pause" and "sound resume".
    void applicationDidEnterBackground() override {
        engine::Director::getInstance()->stopAnimation();
        engine::AudioEngine::get().pauseAllEffects();
    }
    void applicationWillEnterForeground() override {
        engine::Director::getInstance()->startAnimation();
        engine::AudioEngine::get().resumeAllEffects();
    }
};

// A file that cannot be opened gives an empty string, which is how a run that wrote no trace shows
// up as one without lines. Binary mode matters for the pictures, whose bytes must come through
// unchanged.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Empty text gives no lines, and the newline at the end of the last line adds no empty one.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

struct RunResult {
    int exitCode = 0;
    std::vector<std::string> trace;
    std::string errors;
};

class ReplayRunTest : public ::testing::Test {
protected:
    /// Replays `script` into `factory`'s application with `options` (the
    /// script and trace paths are filled in).
    RunResult replay(
        const std::string& script, ReplayOptions options = {},
        engine::ApplicationFactory factory = [] { return std::make_unique<TraceApp>(); }) {
        options.script = _work.getPath() + "script.txt";
        options.trace = _work.getPath() + "trace.txt";
        // The stream is a temporary that closes at the end of this statement, so the script is
        // complete on disk before runReplay opens it.
        std::ofstream(options.script) << script;
        // Some tests replay more than once with the same paths. Without this removal, a run that
        // stops before writing its trace would be credited with the trace of the run before it.
        std::remove(options.trace.c_str());
        ::testing::internal::CaptureStderr();
        RunResult result;
        result.exitCode = runReplay(options, factory);
        result.errors = ::testing::internal::GetCapturedStderr();
        result.trace = linesOf(readAll(options.trace));
        return result;
    }

    std::string path(const std::string& relative) const { return _work.getPath() + relative; }

private:
    // GoogleTest builds a fixture object for each test, so tests share no files, while the replays
    // within one test do.
    TemporaryDirectory _work{"tendwell-replay-test-"};
};

TEST_F(ReplayRunTest, TracesEveryKindOfEventWithTheEngineTime) {
    const RunResult run = replay(
        "tap 100 200\n"
        "wait 0.5\n"
        "key back\n"
        "expect scene Second\n"
        "background\n"
        "wait 1\n"
        "foreground\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The options are left at their defaults, so this also pins the default seed to 1 and the
    // number logged by TraceApp to the first one drawn.
    const std::string random = std::to_string(engine::SeededRandom(1).next());
    // The first frame runs before the script; the tap's up comes one frame
    // after its down; time stands still in the background.
    const std::vector<std::string> expected = {
        "0.000 volume effects 0.50",
        "0.000 log random " + random,
        "0.000 scene First",
        "0.017 log down 100,200",
        "0.017 sound play tap.mp3 id=1 loop=0",
        "0.017 file touch.txt",
        "0.033 log up 100,200",
        "0.550 host showExitDialog",
        "0.550 scene Second",
        "0.567 sound pause",
        "0.567 sound resume",
    };
    EXPECT_EQ(run.trace, expected);
}

TEST_F(ReplayRunTest, ACorruptSettingsFileIsReportedInTheTraceAndOnTheTerminal) {
    ReplayOptions options;
    options.writable = path("data");
    std::filesystem::create_directories(options.writable);
    // The text breaks off inside an element, so the file exists but is not well-formed XML. It has
    // to be in place before the replay starts.
    std::ofstream(path("data/UserDefault.xml")) << "<settings><float key=\"AdScaleRatio\">1";

    const RunResult run = replay("wait 0.1\n", options);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("UserDefault.xml is corrupt"), std::string::npos) << run.errors;
    ASSERT_FALSE(run.trace.empty());
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix. The report is the very first line, ahead of the volume line that TraceApp causes on
    // launch.
    EXPECT_EQ(run.trace.front().rfind("0.000 log settings file ", 0), 0u) << run.trace.front();
    EXPECT_NE(run.trace.front().find("is corrupt"), std::string::npos);
}

TEST_F(ReplayRunTest, AFreshWritableDirectoryIsNoNews) {
    ReplayOptions options;
    // The test does not create this directory, so the run begins without a settings file. That is
    // the normal first start and must stay silent, both on the terminal and in the trace.
    options.writable = path("fresh");
    const RunResult run = replay("wait 0.1\n", options);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    for (const std::string& line : run.trace) {
        EXPECT_EQ(line.find("settings file"), std::string::npos) << line;
    }
}

TEST_F(ReplayRunTest, SameScriptAndSeedGiveTheSameTraceAndAnotherSeedAnotherOne) {
    const std::string script = "tap 10 10\nwait 0.2\ntap 20 20\n";
    ReplayOptions seeded;
    seeded.seed = 7;
    const RunResult first = replay(script, seeded);
    const RunResult again = replay(script, seeded);
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    EXPECT_EQ(first.trace, again.trace);
    ASSERT_GE(first.trace.size(), 2u);
    EXPECT_EQ(first.trace[1], "0.000 log random " + std::to_string(engine::SeededRandom(7).next()));

    seeded.seed = 8;
    const RunResult other = replay(script, seeded);
    // The comparison uses the random line alone because the scripted events are the same under
    // both seeds.
    EXPECT_NE(other.trace[1], first.trace[1]);
}

TEST_F(ReplayRunTest, DragSpreadsItsMovesOverItsSeconds) {
    // Six frames for four moves: after each move, the frames due by then.
    const RunResult run = replay("drag 0 500 100 500 4 0.1\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::vector<std::string> touches;
    // Keeps the touch lines only; the start of the application and the sound and file of the down
    // would blur the timing.
    for (const std::string& line : run.trace) {
        if (line.find(" log down") != std::string::npos ||
            line.find(" log move") != std::string::npos ||
            line.find(" log up") != std::string::npos) {
            touches.push_back(line);
        }
    }
    // The x coordinate grows by 100 / 4 = 25 with each move. Of the six frames, 1.5, 3, 4.5 and 6
    // are due after the moves; rounded down that is 1, 3, 4 and 6, so the moves are followed by 1,
    // 2, 1 and 2 frames. This explains the uneven gaps, such as 0.050 to 0.083.
    const std::vector<std::string> expected = {
        "0.017 log down 0,500",  "0.033 log move 25,500",  "0.050 log move 50,500",
        "0.083 log move 75,500", "0.100 log move 100,500", "0.133 log up 100,500",
    };
    EXPECT_EQ(touches, expected);
}

TEST_F(ReplayRunTest, FailedExpectationExitsOneNamingTheLineAndRunsNoFurther) {
    // The back key would leave a "host" line in the trace, so the absence of one proves that the
    // script ended at its second line.
    const RunResult run = replay("wait 0.1\nexpect scene Nowhere\nkey back\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("line 2: expected scene Nowhere, running First"), std::string::npos)
        << run.errors;
    for (const std::string& line : run.trace) {
        EXPECT_EQ(line.find("host"), std::string::npos) << "the back key ran: " << line;
    }
}

TEST_F(ReplayRunTest, MalformedLineExitsTwoBeforeAnythingRuns) {
    // The bad line comes last, behind two valid ones. An empty trace shows that the whole script
    // is read before the application starts; otherwise the first tap would have left events.
    const RunResult run = replay("tap 1 1\nwait 1\nwobble 3\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("line 3: unknown command \"wobble\""), std::string::npos)
        << run.errors;
    EXPECT_TRUE(run.trace.empty()) << "the application was launched";
}

TEST_F(ReplayRunTest, ShotIsAnUprightPictureOfTheFrame) {
    ReplayOptions options;
    options.shots = path("shots");
    const RunResult run = replay("wait 0.1\nshot corner.png\n", options);
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    const std::string png = readAll(path("shots/corner.png"));
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    std::string error;
    ASSERT_TRUE(engine::decodePng(reinterpret_cast<const uint8_t*>(png.data()), png.size(), width,
                                  height, pixels, error))
        << error;
    // No size was asked for, so the picture has the default size, one pixel for each unit of the
    // design area.
    ASSERT_EQ(width, 768);
    ASSERT_EQ(height, 1024);
    // The red square sits at the top-left of the design area; the picture's
    // first row is its top.
    const auto pixel = [&](int x, int row) { return &pixels[(size_t(row) * width + x) * 4]; };
    EXPECT_EQ(pixel(50, 50)[0], 255);
    EXPECT_EQ(pixel(50, 50)[1], 0);
    // Row 1000 is near the bottom, outside the square. In a flipped picture the square would cover
    // rows 924 to 1023 and this pixel would be red.
    EXPECT_EQ(pixel(50, 1000)[0], 0) << "the picture is upside down";
    // The shot is not the game's doing, so it is no "file" event.
    for (const std::string& line : run.trace) {
        EXPECT_EQ(line.find(" file "), std::string::npos) << line;
    }
}

TEST_F(ReplayRunTest, ShotsNeedAShotsDirectory) {
    // The default options name no directory for pictures, so a script with a shot is refused with
    // 2, and the message names the option to add.
    const RunResult run = replay("shot a.png\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("--shots"), std::string::npos) << run.errors;
}

TEST_F(ReplayRunTest, DemoButtonPlaysTheTapSoundAndBackAsksForTheExitDialog) {
    // The first tap hits the middle of the 768 by 1024 area, where the button is; the second lands
    // near a corner.
    const RunResult run = replay("expect scene Demo\ntap 384 512\ntap 20 20\nkey back\n", {},
                                 [] { return std::make_unique<DemoApp>(); });
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // An expect takes no frame, so the first tap still falls at 1/60. Two taps of two frames each
    // bring the back key to 5/60 = 0.083.
    const std::vector<std::string> expected = {
        "0.000 scene Demo",
        "0.017 sound play tap.mp3 id=1 loop=0",
        "0.017 log demo tap",
        "0.083 host showExitDialog",
    };
    EXPECT_EQ(run.trace, expected) << "a tap beside the button must do nothing";
}

}  // namespace
}  // namespace tendwell::app
