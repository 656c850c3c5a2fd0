/*
 * Gives the game tests a common starting point: a headless engine, recording audio and host
 * backends, known game globals and a scratch directory as the writable path. The constructor
 * installs all this and the destructor puts the file paths back and removes the host bridge. Tests
 * drive the harness and then query the recorders, directly or through the small counting helpers.
 * The engine singletons and game globals are shared by the process, so setup has to write them
 * anew for each test.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HeadlessHostBridge.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

namespace tendwell::testing {

/// A scratch directory that is gone when the test ends.
class ScratchDir {
public:
    // Builds a name from the test and the process id, so test processes running side by side do
    // not share a directory. A parameterised name contains a slash, which would nest directories:
    // "KeepTheFileAndTheDuration/Clone" in process 4242 becomes
    // "tendwell-KeepTheFileAndTheDuration_Clone-4242". Leftovers under the same name are removed
    // before the directory is made.
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("tendwell-") + (info ? info->name() : "test");
        std::replace(name.begin(), name.end(), '/', '_');
        _path = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~ScratchDir() {
        // The overload with an error code reports failure without throwing, which matters in a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    // A copy would remove the same directory a second time, possibly while the other object still
    // uses it.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // Ends in a slash, so callers append a file name directly.
    std::string path() const { return _path.string() + "/"; }

private:
    std::filesystem::path _path;
};

/// The engine headless with a fresh audio recorder and host record, the game
/// state at its launch values and a scratch writable directory.
class GameTest : public ::testing::Test {
protected:
    explicit GameTest(Harness::Options options = {}) : harness(options) {
        // The engine takes ownership of both backends, so the raw pointers are kept before each
        // move for the tests to query.
        auto recorder = std::make_unique<engine::HeadlessAudio>();
        audio = recorder.get();
        engine::AudioEngine::setBackend(std::move(recorder));
        auto bridge = std::make_unique<engine::HeadlessHostBridge>();
        host = bridge.get();
        engine::setHostBridge(std::move(bridge));

        engine::FileUtils& files = engine::FileUtils::instance();
        // Both paths have to be read before the scratch path replaces the writable one, or there
        // would be nothing to restore.
        _savedWritable = files.getWritablePath();
        _savedSearchPaths = files.getSearchPaths();
        files.setWritablePath(scratch.path());

        // These are globals that a previous test may have changed. Tests rely on the exact
        // numbers, such as the scene registry cases that expect untouched levels to read 1 and 2.
        Selected_Charater = 1;
        CharNo = 1;
        LevelNo = 1;
        Current_Lavel = 2;
        isSoundOnOff = false;
        isMusicOnOff = false;
    }

    // Runs before the members are destroyed, so the old paths are back before the scratch
    // directory is deleted. An empty saved writable path is not written back.
    ~GameTest() override {
        engine::FileUtils& files = engine::FileUtils::instance();
        files.setSearchPaths(_savedSearchPaths);
        if (!_savedWritable.empty())
            files.setWritablePath(_savedWritable);
        engine::setHostBridge(nullptr);
    }

    std::string sceneName() const {
        engine::Scene* scene = harness.runningScene();
        return scene ? scene->getSceneName() : "";
    }

    /// Effects started with `file`, in order.
    std::vector<engine::AudioCall> effectsPlayed(const std::string& file) const {
        std::vector<engine::AudioCall> found;
        for (const engine::AudioCall& call : audio->calls()) {
            if (call.op == engine::AudioCall::Op::PlayEffect && call.file == file) {
                found.push_back(call);
            }
        }
        return found;
    }
    int countCalls(engine::AudioCall::Op op) const {
        const auto& calls = audio->calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [op](const auto& call) { return call.op == op; }));
    }
    /// Effects of `file` that are still playing.
    int playingCount(const std::string& file) const {
        // Looks up each recorded start by its id, so several plays of one file are counted
        // separately.
        int playing = 0;
        for (const engine::AudioCall& call : effectsPlayed(file)) {
            if (audio->isEffectPlaying(call.id))
                ++playing;
        }
        return playing;
    }
    /// Requests to the host for `method`.
    int hostRequests(const std::string& method) const {
        const auto& requests = host->requests();
        return static_cast<int>(
            std::count_if(requests.begin(), requests.end(),
                          [&](const auto& request) { return request.methodName == method; }));
    }

    // Declared before the harness and therefore destroyed after it, so the directory exists for
    // the harness's whole life.
    ScratchDir scratch;
    Harness harness;
    // Not owned: the engine holds the backend, and the pointer is good only while that backend
    // stays installed.
    engine::HeadlessAudio* audio = nullptr;
    engine::HeadlessHostBridge* host = nullptr;

private:
    std::string _savedWritable;
    std::vector<std::string> _savedSearchPaths;
};

}  // namespace tendwell::testing
