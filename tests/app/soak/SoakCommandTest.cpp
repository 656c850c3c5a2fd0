/*
 * Soaks tiny applications through runSoak and checks the summary line, the exit status and the
 * scripts saved for failures. The template argument of TouchApp chooses what a touch does, and
 * that alone decides whether a scene holds, fails or crashes. The fixture's soak() points the run
 * at its own failures directory and captures both output streams; savedScripts() then lists what
 * the run left there. The status is 0 when all scenes hold, 1 after a failure or crash and 2 for a
 * usage error.
 */
#include "app/SoakCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/TemporaryDirectory.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace tendwell::app {
namespace {

/// What the application under the soak does with a touch.
enum class OnTouch { Tap, StartLoop, LoopThatRunsOut, Crash };

/// An application of one scene whose touch listener does `OnTouch`: plays a
/// tap, starts a looping sound that nothing stops or one that stops two
/// seconds later (as the oxygen mask's hiss does), or aborts.
template <OnTouch kind>
class TouchApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        engine::Scene* scene = engine::Scene::create();
        engine::Layer* layer = engine::Layer::create();
        scene->addChild(layer);
        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [layer](engine::Touch*, engine::Event*) {
            // The abort raises a signal instead of returning an error, which is what the crash
            // test needs the soak to survive.
            if (kind == OnTouch::Crash)
                std::abort();
            // Both looping kinds start the same sound; they differ only in whether the action
            // below stops it.
            const bool loop = kind == OnTouch::StartLoop || kind == OnTouch::LoopThatRunsOut;
            // The id names this one playback, so that the delayed stop ends the loop of this touch
            // and not that of another.
            const unsigned id = engine::AudioEngine::get().playEffect(
                loop ? "Femal_Laught.mp3" : "tap.mp3", loop, 1, 0, 1);
            if (kind == OnTouch::LoopThatRunsOut) {
                // The stop is an action of the layer, so it needs the engine to run on for two
                // seconds after the touch. A soak that looked for loops right at the last release
                // would report this one wrongly.
                layer->runAction(engine::Sequence::create(
                    engine::DelayTime::create(2),
                    engine::CallFunc::create([id] { engine::AudioEngine::get().stopEffect(id); })));
            }
            return true;
        };
        engine::Director::getInstance()
            ->getEventDispatcher()
            ->addEventListenerWithSceneGraphPriority(touches, layer);
        engine::Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        engine::Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        engine::Director::getInstance()->startAnimation();
    }
};

struct SoakRun {
    int exitCode = 0;
    std::string out;
    std::string errors;
};

class SoakCommandTest : public ::testing::Test {
protected:
    template <OnTouch kind>
    SoakRun soak(SoakOptions options) {
        // Replaces whatever directory the caller set, so that savedScripts() looks where the run
        // writes.
        options.failures = failures();
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        SoakRun run;
        run.exitCode = runSoak(options, [] { return std::make_unique<TouchApp<kind>>(); });
        run.out = ::testing::internal::GetCapturedStdout();
        run.errors = ::testing::internal::GetCapturedStderr();
        return run;
    }
    /// A soak of the four cases (one per patient) of a clinic.
    static SoakOptions clinicScene(int events) {
        // No level or patient is chosen here, which leaves the soak to go through all four cases.
        // The number of events applies to each case, not to the whole run.
        SoakOptions options;
        options.scene = "Hand_Viwe";
        options.events = events;
        options.jobs = 2;
        return options;
    }
    std::string failures() const { return _work.getPath() + "failures"; }
    std::vector<std::string> savedScripts() const {
        std::vector<std::string> paths;
        std::error_code status;
        // With an error code the iterator does not throw for a directory that does not exist but
        // is simply at its end. A soak that saved nothing therefore gives an empty list.
        for (const auto& entry : std::filesystem::directory_iterator(failures(), status)) {
            paths.push_back(entry.path().string());
        }
        // Directories are listed in no particular order; sorting makes patient 1 the first entry,
        // which the tests rely on.
        std::sort(paths.begin(), paths.end());
        return paths;
    }

private:
    TemporaryDirectory _work{"tendwell-soak-test-"};
};

TEST_F(SoakCommandTest, AGameThatHoldsEndsWithTheCountsAndStatusZero) {
    const SoakRun run = soak<OnTouch::Tap>(clinicScene(25));
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // 25 events in each of 4 cases make 100.
    EXPECT_EQ(run.out, "soak: 100 events over 4 scenes, 0 crashes, 0 failures\n");
    EXPECT_TRUE(savedScripts().empty());
}

TEST_F(SoakCommandTest, AStuckLoopFailsEachSceneAndIsShrunkToAScriptThatFailsAgain) {
    const SoakRun run = soak<OnTouch::StartLoop>(clinicScene(30));
    EXPECT_EQ(run.exitCode, 1);
    // The number of events is left out of the comparison; only the scenes, crashes and failures
    // are pinned.
    EXPECT_NE(run.out.find("over 4 scenes, 0 crashes, 4 failures\n"), std::string::npos) << run.out;
    EXPECT_NE(run.errors.find("looping sound Femal_Laught.mp3"), std::string::npos) << run.errors;
    const std::vector<std::string> scripts = savedScripts();
    ASSERT_EQ(scripts.size(), 4u);
    // The file name carries the whole case: scene, level, patient and seed.
    EXPECT_EQ(std::filesystem::path(scripts[0]).filename(),
              "Hand_Viwe-level1-patient1-seed1.replay");

    std::string text;
    ASSERT_TRUE(engine::FileUtils::readTextFile(scripts[0], text));
    // The script opens with comment lines that give the case, the reason it failed and the command
    // for watching it. The replay parser skips them.
    EXPECT_EQ(text.rfind("# soak: Hand_Viwe level 1 patient 1: looping sound", 0), 0u) << text;
    EXPECT_NE(
        text.find("# watch it: tendwell replay --scene Hand_Viwe --level 1 --patient 1 --seed 1 "),
        std::string::npos);
    size_t events = 0;
    // Counts the "# event" marker lines. Searching on from one character past the last hit keeps
    // the loop moving forward.
    for (size_t at = text.find("# event\n"); at != std::string::npos;
         at = text.find("# event\n", at + 1)) {
        ++events;
    }
    EXPECT_EQ(events, 1u) << "one touch is all it takes:\n" << text;

    // Given a script, the soak runs only that one case, hence 1 event over 1 scene. The same file
    // must fail with the application that has the stuck loop and pass with the one that only taps,
    // so it can tell a broken game from a mended one.
    SoakOptions again;
    again.scene = "Hand_Viwe";
    again.script = scripts[0];
    const SoakRun replayed = soak<OnTouch::StartLoop>(again);
    EXPECT_EQ(replayed.exitCode, 1);
    EXPECT_EQ(replayed.out, "soak: 1 events over 1 scenes, 0 crashes, 1 failures\n");
    EXPECT_EQ(soak<OnTouch::Tap>(again).exitCode, 0) << "the mended game passes the script";
}

TEST_F(SoakCommandTest, ALoopThatRunsOutAfterTheReleaseIsNoFailure) {
    const SoakRun run = soak<OnTouch::LoopThatRunsOut>(clinicScene(30));
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // 30 events in each of 4 cases make 120, so no case was cut short by a loop still playing.
    EXPECT_EQ(run.out, "soak: 120 events over 4 scenes, 0 crashes, 0 failures\n");
    EXPECT_TRUE(savedScripts().empty());
}

/// $TMPDIR set to a fresh directory while it lives, so that a test sees
/// what a run leaves behind in the temporary directory.
class TemporaryDirectoryOverride {
public:
    TemporaryDirectoryOverride() {
        const char* old = std::getenv("TMPDIR");
        // A variable that was not set has to be told apart from one set to nothing, because the
        // destructor must remove the first and restore the second.
        _hadOld = old != nullptr;
        // The value is copied because the setenv below may invalidate the pointer that getenv
        // returned.
        _old = _hadOld ? old : "";
        ::setenv("TMPDIR", _directory.getPath().c_str(), 1);
    }
    // The body runs before the members are destroyed, so TMPDIR is back to its old state before
    // the directory it pointed to goes away.
    ~TemporaryDirectoryOverride() {
        if (_hadOld)
            ::setenv("TMPDIR", _old.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    bool isEmpty() const { return std::filesystem::is_empty(_directory.getPath()); }

private:
    // Members are built before the constructor body runs, so this directory exists by the time
    // TMPDIR is set to its path.
    TemporaryDirectory _directory{"tendwell-soak-tmp-"};
    bool _hadOld = false;
    std::string _old;
};

TEST_F(SoakCommandTest, ACrashEndsOnlyItsOwnSceneAndIsCounted) {
    // Must exist before the soak starts, so that the run sees the new TMPDIR. The fixture made its
    // own directory earlier, so the saved scripts do not land in the one checked for emptiness.
    const TemporaryDirectoryOverride temporary;
    const SoakRun run = soak<OnTouch::Crash>(clinicScene(20));
    EXPECT_EQ(run.exitCode, 1);
    // A crash counts as a crash only and does not also raise the number of failures.
    EXPECT_NE(run.out.find("over 4 scenes, 4 crashes, 0 failures\n"), std::string::npos) << run.out;
    // Signal 6 is SIGABRT, raised by std::abort. That this test goes on to read the counts shows
    // that the cases run outside its own process.
    EXPECT_NE(run.errors.find("crashed (signal 6)"), std::string::npos) << run.errors;
    // Crashes leave a script behind just as failures do, one for each case.
    EXPECT_EQ(savedScripts().size(), 4u);
    // A crashed case never cleans up after itself; the soak does.
    EXPECT_TRUE(temporary.isEmpty());
}

TEST_F(SoakCommandTest, AnUnknownSceneIsAUsageError) {
    SoakOptions options;
    // The name is checked against the scenes the soak knows, not against TouchApp, which gives its
    // scene no name. The error lists the known ones to choose from.
    options.scene = "No_Such_View";
    const SoakRun run = soak<OnTouch::Tap>(options);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("known scenes: "), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(" Main_Screen"), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace tendwell::app
