// Every scene the game can start, built headless at 768 x 1024 with a seeded
// random source and played for three seconds with a scripted drag of a tool
// from the panel over the middle of the screen: per scene the median and 99th
// percentile frame time and the time of its first frame (building the scene
// included), once with the catalog's placeholders and once with a pack of PNG
// files of the catalog's sizes written in the setup. Frame and build times
// are the main thread's processor time, so that other programs on a shared
// machine weigh little on them.
//
// Then every scene change of a walk through all scenes as the game makes
// them: while one scene runs (paced at 60 frames a second, as in the window,
// which leaves the worker its time), the next one's pictures are loaded on
// the worker, then the next is built from the warm cache; the slowest frame
// of each change counts.
// Then the first visit of each scene, built as the game builds it at a scene
// change with nothing learned or decoded before, and faded in through white
// (the slowest frame of the build and the fade counts).
// Then the frame that saves a photo, and resident memory over 1000 scene
// changes.
//
// The summary ends with
//   scene_frame: ours X ms (heaviest SCENE), budget 16.7 ms (ratio R)
//   scene_build: ours X ms (slowest SCENE), budget 16.7 ms (ratio R)
// (the build line from the walk's scene changes; the cold builds of each
// scene on its own, as at the start of the game, are on scene_build_cold).

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/GameApp.h"
#include "core/GameState.h"
#include "core/SceneRegistry.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetPreloader.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/BackgroundWorker.h"
#include "engine/base/Log.h"
#include "engine/base/MemoryTuning.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HeadlessHostBridge.h"
#include "engine/render/Placeholder.h"
#include "engine/render/PngCodec.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kPlayedFrames = 180;  // three seconds
constexpr double kBudgetMs = 16.7;

/// One scene as the benchmark starts it: its name and the level global the
/// start switch sets (-1: the scene's default).
struct BenchScene {
    std::string name;
    int level = -1;
};

// The scenes come from the game's scene registry, so a scene joins the
// benchmark by being registered; a scene with variants (the decoration
// scene's levels, clinic selection's cards) is measured in each of them.
std::vector<BenchScene> benchScenes() {
    std::vector<BenchScene> scenes;
    for (const SceneRegistry::Entry* entry : SceneRegistry::entries()) {
        if (entry->variants.levels.size() <= 1) {
            scenes.push_back({entry->name, -1});
            continue;
        }
        for (int level : entry->variants.levels)
            scenes.push_back({entry->name, level});
    }
    return scenes;
}

std::string label(const BenchScene& scene) {
    return scene.level < 0 ? scene.name : scene.name + "@" + std::to_string(scene.level);
}

// The main thread's own processor time: a frame's work, without the time the
// machine gave to other programs meanwhile (the benchmarks share machines).
double threadMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double residentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1e6;
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(
        values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
    return values[index];
}

double peakMegabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

/// A scratch folder for the writable directory and the PNG pack.
std::filesystem::path scratch(const std::string& leaf) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("tendwell-bench-" + leaf + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

/// Every picture of the catalog as a PNG file of its size (the placeholder's
/// pixels), so that building a scene decodes files as with a real pack.
std::filesystem::path writePngPack() {
    const std::filesystem::path folder = scratch("pack");
    AssetCatalog::instance().loadBuiltIn();
    for (const CatalogEntry* entry : AssetCatalog::instance().entries()) {
        if (entry->kind != AssetKind::Picture || !FileUtils::isSafeRelativeName(entry->name))
            continue;
        RefPtr<Texture2D> picture(makePlaceholderTexture(entry->name, entry->size, entry->shape));
        std::vector<uint8_t> png;
        std::string error;
        if (!picture || !encodePng(*picture, false, png, error, true))
            continue;
        const std::filesystem::path file = folder / entry->name;
        std::filesystem::create_directories(file.parent_path());
        FileUtils::writeFileAtomically(file.string(), png.data(), png.size());
        // One picture at a time: the pack's writing is not the game's memory.
        picture.reset();
        AutoreleasePool::instance().drain();
    }
    return folder;
}

/// The engine headless as the program runs it, with the game launched on one
/// scene; pictures come from `pack` when it is not empty.
class HeadlessGame {
public:
    /// `warm`: the texture cache keeps what the game before left in it.
    HeadlessGame(const BenchScene& scene, const std::string& pack, const std::string& writable,
                 bool warm = false)
        : _lifecycle([] { return std::make_unique<GameApp>(); }) {
        Director::reset();
        if (!warm)
            TextureCache::instance().removeAllTextures();
        setLogToStderr(false);
        setRandomSource(std::make_unique<SeededRandom>(7));
        AudioEngine::setBackend(std::make_unique<HeadlessAudio>());
        setHostBridge(std::make_unique<HeadlessHostBridge>());
        // What the game asks for that no file provides comes from the
        // catalog's placeholders, as when the game runs without a pack.
        AssetCatalog::instance().loadBuiltIn();
        FileUtils& files = FileUtils::instance();
        files.setWritablePath(writable);
        files.setSearchPaths(pack.empty() ? std::vector<std::string>{}
                                          : std::vector<std::string>{pack + "/"});
        std::string error;
        const SceneFactory factory = SceneRegistry::prepare(
            {scene.name, scene.level < 0 ? SceneRegistry::kKeep : scene.level, 1}, error);
        _chosen = factory != nullptr;
        if (_chosen)
            GameApp::setFirstScene(factory);
        else
            std::fprintf(stderr, "%s\n", error.c_str());
    }
    ~HeadlessGame() {
        _lifecycle.shutdown();
        GameApp::setFirstScene(nullptr);
        setHostBridge(nullptr);
        AudioEngine::setBackend(nullptr);
        setRandomSource(nullptr);
        AutoreleasePool::instance().drain();
        setLogToStderr(true);
    }

    bool chosen() const { return _chosen; }
    /// Launches the game and draws its first frame; false when it refused.
    bool launch() {
        if (!_lifecycle.launch(Size(768, 1024)))
            return false;
        _lifecycle.frame(kFrame);
        return true;
    }
    void frame() { _lifecycle.frame(kFrame); }

    void touch(int phase, Vec2 point) {
        GLView* view = _lifecycle.getView();
        if (!view)
            return;
        const Size design = view->getDesignResolutionSize();
        const float x = point.x * view->getScaleX();
        const float y = (design.height - point.y) * view->getScaleY();
        if (phase == 0)
            view->handleTouchBegin(0, x, y);
        else if (phase == 1)
            view->handleTouchMove(0, x, y);
        else
            view->handleTouchEnd(0, x, y);
    }

private:
    AppLifecycle _lifecycle;
    bool _chosen = false;
};

/// The touch of frame `index` of the played seconds: a tool picked from one
/// of five places along the panel, carried to the middle and rubbed there.
void scriptedTouch(HeadlessGame& game, int index) {
    constexpr int kStroke = 60;
    const int stroke = index / kStroke, at = index % kStroke;
    const Vec2 panel(100.0f + 150.0f * static_cast<float>(stroke % 5), 90);
    const Vec2 middle(384, 560);
    if (at == 0) {
        game.touch(0, panel);
    } else if (at < 30) {
        game.touch(1, panel + (middle - panel) * (static_cast<float>(at) / 30));
    } else if (at < kStroke - 1) {
        const float turn = static_cast<float>(at - 30) * 0.4f;
        game.touch(1, middle + Vec2(std::cos(turn) * 90, std::sin(turn) * 60));
    } else {
        game.touch(2, middle);
    }
}

struct SceneResult {
    double buildMs = 0;
    double medianMs = 0;
    double p99Ms = 0;
};
std::map<std::string, SceneResult> g_placeholderResults;
std::map<std::string, SceneResult> g_packResults;
std::string g_writable;

// Written on first use, so that a run of only some benchmarks skips it.
std::string g_pack;
const std::string& packFolder() {
    if (g_pack.empty())
        g_pack = writePngPack().string();
    return g_pack;
}

void BM_Scene(benchmark::State& state, const BenchScene& scene, bool withPack) {
    SceneResult result;
    for (auto _ : state) {
        HeadlessGame game(scene, withPack ? packFolder() : "", g_writable);
        if (!game.chosen()) {
            state.SkipWithError("scene cannot be started");
            return;
        }
        const double start = threadMilliseconds();
        const bool launched = game.launch();
        result.buildMs = threadMilliseconds() - start;
        if (!launched) {
            state.SkipWithError("the game refused to launch");
            return;
        }
        std::vector<double> frames;
        frames.reserve(kPlayedFrames);
        for (int i = 0; i < kPlayedFrames; ++i) {
            scriptedTouch(game, i);
            const double frameStart = threadMilliseconds();
            game.frame();
            frames.push_back(threadMilliseconds() - frameStart);
        }
        result.medianMs = percentile(frames, 0.5);
        result.p99Ms = percentile(frames, 0.99);
    }
    state.counters["build_ms"] = result.buildMs;
    state.counters["median_ms"] = result.medianMs;
    state.counters["p99_ms"] = result.p99Ms;
    state.counters["peak_MB"] = peakMegabytes();
    (withPack ? g_packResults : g_placeholderResults)[label(scene)] = result;
}

/// What each scene's build asks for, learned from a first build, so that the
/// walk through the scene changes can preload it. Learned again by each walk:
/// the first visits forget it, and benchmarks may run in any order.
void learnSceneBuilds() {
    for (const BenchScene& scene : benchScenes()) {
        HeadlessGame game(scene, "", g_writable);
        AssetPreloader::instance().recordBuild(label(scene), [&game]() -> Scene* {
            game.launch();
            return nullptr;
        });
    }
}

/// One scene change of the walk: the frames of the old scene while the new
/// one's pictures are preloaded (its delay or fade), then the new scene's
/// first frame.
struct ChangeResult {
    double waitMs = 0;        ///< slowest frame of the old scene meanwhile
    double buildMs = 0;       ///< the new scene's first frame, its build included
    size_t stillLoading = 0;  ///< pictures not loaded yet when it was asked for
};
std::map<std::string, ChangeResult> g_placeholderChanges;
std::map<std::string, ChangeResult> g_packChanges;

// Frames at the display's pace, as in the window: what is left of each 1/60 s
// is slept, which is the time the worker gets when all runs on one core.
void paceFrame(Clock::time_point frameStart) {
    const auto frameEnd = frameStart + std::chrono::microseconds(16667);
    if (Clock::now() < frameEnd)
        std::this_thread::sleep_until(frameEnd);
}

// Walks through every scene in turn as the game changes scenes: while one
// runs, the next one's pictures (learned from its first build) are loaded on
// the worker for up to the length of a fade, then the next is built.
void BM_SceneChanges(benchmark::State& state, bool withPack) {
    std::map<std::string, ChangeResult>& results = withPack ? g_packChanges : g_placeholderChanges;
    const std::vector<BenchScene> scenes = benchScenes();
    learnSceneBuilds();
    for (auto _ : state) {
        TextureCache::instance().removeAllTextures();
        BackgroundWorker::instance().setCompletionsWaited(false);
        std::unique_ptr<HeadlessGame> game;
        for (size_t i = 0; i < scenes.size(); ++i) {
            ChangeResult change;
            if (game) {
                AssetPreloader::instance().preloadScene(label(scenes[i]));
                for (int frame = 0; frame < 30 || AssetPreloader::instance().loading() > 0;
                     ++frame) {
                    if (frame >= 120)
                        break;  // a fade at the most
                    const Clock::time_point frameStart = Clock::now();
                    const double work = threadMilliseconds();
                    game->frame();
                    change.waitMs = std::max(change.waitMs, threadMilliseconds() - work);
                    paceFrame(frameStart);
                }
            }
            // Counted before the new build, which starts loading its
            // catalog sections' pictures itself.
            change.stillLoading = AssetPreloader::instance().loading();
            game.reset();
            game = std::make_unique<HeadlessGame>(scenes[i], withPack ? packFolder() : "",
                                                  g_writable, true);
            const double start = threadMilliseconds();
            if (!game->chosen() || !game->launch()) {
                state.SkipWithError("a scene of the walk cannot be started");
                break;
            }
            change.buildMs = threadMilliseconds() - start;
            if (i > 0)  // the first scene is a cold start, measured above
                results[label(scenes[i - 1]) + " > " + label(scenes[i])] = change;
            for (int frame = 0; frame < 10; ++frame)
                game->frame();
        }
        game.reset();
        BackgroundWorker::instance().setCompletionsWaited(true);
    }
    double worstBuild = 0, worstWait = 0;
    size_t late = 0;
    for (const auto& [name, change] : results) {
        worstBuild = std::max(worstBuild, change.buildMs);
        worstWait = std::max(worstWait, change.waitMs);
        late += change.stillLoading;
        if (std::max(change.buildMs, change.waitMs) > kBudgetMs) {
            std::printf("over the budget: %s%s, build %.2f ms, wait %.2f ms\n", name.c_str(),
                        withPack ? " (png)" : "", change.buildMs, change.waitMs);
        }
    }
    state.counters["late_pictures"] = static_cast<double>(late);
    state.counters["worst_build_ms"] = worstBuild;
    state.counters["worst_wait_ms"] = worstWait;
    state.counters["cache_MB"] = static_cast<double>(TextureCache::instance().decodedBytes()) / 1e6;
    state.counters["peak_MB"] = peakMegabytes();
}

/// The slowest frame of each first visit: one scene runs with its own
/// pictures loaded, then the next is built as the game builds it at a scene
/// change and faded in through white, with nothing of it decoded before (no
/// build learned, the cache holding only the scene before). The frame of the
/// build and every frame of the fade count, paced as in the window.
std::map<std::string, double> g_firstVisits;

void BM_FirstVisits(benchmark::State& state, bool withPack) {
    const std::vector<BenchScene> scenes = benchScenes();
    BackgroundWorker& worker = BackgroundWorker::instance();
    const auto pacedFrame = [](HeadlessGame& game) {
        const Clock::time_point frameStart = Clock::now();
        const double work = threadMilliseconds();
        game.frame();
        const double ms = threadMilliseconds() - work;
        paceFrame(frameStart);
        return ms;
    };
    for (auto _ : state) {
        for (size_t i = 1; i < scenes.size(); ++i) {
            AssetPreloader::instance().forgetScenes();
            HeadlessGame game(scenes[i - 1], withPack ? packFolder() : "", g_writable);
            if (!game.chosen() || !game.launch()) {
                state.SkipWithError("a scene cannot be started");
                return;
            }
            worker.setCompletionsWaited(false);
            for (int frame = 0; frame < 20; ++frame)
                pacedFrame(game);
            const BenchScene& to = scenes[i];
            const Clock::time_point buildStart = Clock::now();
            const double start = threadMilliseconds();
            Scene* next =
                SceneRegistry::create({to.name, to.level < 0 ? SceneRegistry::kKeep : to.level, 1});
            if (next) {
                Director::getInstance()->replaceScene(
                    TransitionFade::create(0.5f, next, Color3B::WHITE));
            }
            const double buildMs = threadMilliseconds() - start;
            game.frame();
            double worstMs = threadMilliseconds() - start;
            int worstFrame = 0;
            paceFrame(buildStart);
            // The fade and a few frames of the new scene.
            for (int frame = 1; frame <= 45; ++frame) {
                const double ms = pacedFrame(game);
                if (ms > worstMs) {
                    worstMs = ms;
                    worstFrame = frame;
                }
            }
            worker.setCompletionsWaited(true);
            if (!next) {
                state.SkipWithError("a scene of the walk cannot be built");
                return;
            }
            const std::string change =
                label(scenes[i - 1]) + " > " + label(to) + (withPack ? " png" : "");
            g_firstVisits[change] = worstMs;
            if (worstMs > kBudgetMs) {
                std::printf(
                    "over the budget: first visit %s, %.2f ms at frame %d of the change (the "
                    "build %.2f ms)\n",
                    change.c_str(), worstMs, worstFrame, buildMs);
            }
        }
    }
    double worst = 0;
    for (const auto& [name, ms] : g_firstVisits) {
        if ((name.size() > 4 && name.compare(name.size() - 4, 4, " png") == 0) == withPack)
            worst = std::max(worst, ms);
    }
    state.counters["worst_frame_ms"] = worst;
}

/// Resident memory over many scene changes through every scene in turn.
struct MemoryResult {
    double afterFirstRound = 0;  ///< MB resident once every scene ran once
    double settled = 0;          ///< the same after a quarter of the changes
    double atEnd = 0;            ///< the same after the last whole round
    double cacheAtEnd = 0;
    int changes = 0;
};
MemoryResult g_memory;

void BM_SceneChangeMemory(benchmark::State& state) {
    const std::vector<BenchScene> scenes = benchScenes();
    constexpr int kChanges = 1000;
    for (auto _ : state) {
        TextureCache::instance().removeAllTextures();
        g_memory = MemoryResult{};
        for (int change = 0; change < kChanges; ++change) {
            HeadlessGame game(scenes[change % scenes.size()], packFolder(), g_writable, true);
            if (!game.chosen() || !game.launch()) {
                state.SkipWithError("a scene cannot be started");
                return;
            }
            game.frame();
            // Sampled at the same scene of each round: what is resident
            // depends on which scene runs.
            if ((change + 1) % static_cast<int>(scenes.size()) == 0) {
                g_memory.atEnd = residentMegabytes();
                if (change + 1 == static_cast<int>(scenes.size()))
                    g_memory.afterFirstRound = g_memory.atEnd;
                // Once the caches of every scene have settled.
                if (g_memory.settled == 0 && change + 1 >= kChanges / 4)
                    g_memory.settled = g_memory.atEnd;
            }
        }
        g_memory.cacheAtEnd = static_cast<double>(TextureCache::instance().decodedBytes()) / 1e6;
        g_memory.changes = kChanges;
    }
    state.counters["first_round_MB"] = g_memory.afterFirstRound;
    state.counters["settled_MB"] = g_memory.settled;
    state.counters["end_MB"] = g_memory.atEnd;
    state.counters["cache_MB"] = g_memory.cacheAtEnd;
    state.counters["peak_MB"] = peakMegabytes();
}

/// The frame that takes a photo of the heaviest scene: drawing the snapshot
/// and queuing its save (encoding and writing run on the worker).
double g_photoFrameMs = 0;

void BM_PhotoFrame(benchmark::State& state) {
    HeadlessGame game({"Color_View", 3}, "", g_writable);
    if (!game.chosen() || !game.launch()) {
        state.SkipWithError("the decoration scene cannot be started");
        return;
    }
    BackgroundWorker& worker = BackgroundWorker::instance();
    worker.setCompletionsWaited(false);
    std::vector<double> frames;
    int saved = 0;
    std::vector<double> plainFrames;
    for (auto _ : state) {
        const double plainStart = threadMilliseconds();
        game.frame();
        plainFrames.push_back(threadMilliseconds() - plainStart);
        Scene* scene = Director::getInstance()->getRunningScene();
        RenderTexture* shot = RenderTexture::create(768, 1024);
        shot->begin();
        scene->visit();
        shot->end();
        shot->saveToFile("Image_Save.png", true,
                         [&saved](RenderTexture*, const std::string&) { ++saved; });
        const double start = threadMilliseconds();
        game.frame();
        frames.push_back(threadMilliseconds() - start);
        state.PauseTiming();
        worker.waitForAll();
        game.frame();  // the completion
        state.ResumeTiming();
    }
    worker.setCompletionsWaited(true);
    g_photoFrameMs = percentile(frames, 0.5);
    state.counters["frame_ms"] = g_photoFrameMs;
    state.counters["plain_frame_ms"] = percentile(plainFrames, 0.5);
    state.counters["saved"] = saved;
}

template <class Pick>
std::pair<std::string, double> worst(const std::map<std::string, SceneResult>& results, Pick pick) {
    std::pair<std::string, double> found{"none", 0};
    for (const auto& [name, result] : results) {
        if (pick(result) > found.second)
            found = {name, pick(result)};
    }
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    // As the program starts.
    returnLargeBlocksToTheSystem();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    g_writable = scratch("writable").string() + "/";
    for (const BenchScene& scene : benchScenes()) {
        benchmark::RegisterBenchmark(
            ("BM_Scene/" + label(scene)).c_str(),
            [scene](benchmark::State& state) { BM_Scene(state, scene, false); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            ("BM_ScenePngPack/" + label(scene)).c_str(),
            [scene](benchmark::State& state) { BM_Scene(state, scene, true); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_SceneChanges/placeholders",
                                 [](benchmark::State& state) { BM_SceneChanges(state, false); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SceneChanges/png_pack",
                                 [](benchmark::State& state) { BM_SceneChanges(state, true); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FirstVisits/placeholders",
                                 [](benchmark::State& state) { BM_FirstVisits(state, false); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FirstVisits/png_pack",
                                 [](benchmark::State& state) { BM_FirstVisits(state, true); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SceneChangeMemory/png_pack", BM_SceneChangeMemory)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PhotoFrame", BM_PhotoFrame)
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
    benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (!g_pack.empty())
        std::filesystem::remove_all(g_pack);
    std::filesystem::remove_all(g_writable);

    if (g_placeholderResults.empty())
        return 0;
    const auto heaviest =
        worst(g_placeholderResults, [](const SceneResult& r) { return r.medianMs; });
    const auto heaviestTail =
        worst(g_placeholderResults, [](const SceneResult& r) { return r.p99Ms; });
    // A cold build of each scene on its own, as at the start of the game...
    std::map<std::string, SceneResult> coldBuilds = g_placeholderResults;
    for (const auto& [name, result] : g_packResults)
        coldBuilds[name + " png"] = result;
    const auto slowestCold = worst(coldBuilds, [](const SceneResult& r) { return r.buildMs; });
    // ...and every scene change as the game makes them, from warm caches.
    std::pair<std::string, double> slowest{"none", 0};
    for (const auto* changes : {&g_placeholderChanges, &g_packChanges}) {
        for (const auto& [name, change] : *changes) {
            const double frame = std::max(change.buildMs, change.waitMs);
            if (frame > slowest.second)
                slowest = {name + (changes == &g_packChanges ? " png" : ""), frame};
        }
    }
    std::printf("scene_build_cold: ours %.2f ms (slowest %s), budget %.1f ms (ratio %.2f)\n",
                slowestCold.second, slowestCold.first.c_str(), kBudgetMs,
                slowestCold.second / kBudgetMs);
    std::pair<std::string, double> slowestFirst{"none", 0};
    for (const auto& [name, ms] : g_firstVisits) {
        if (ms > slowestFirst.second)
            slowestFirst = {name, ms};
    }
    if (!g_firstVisits.empty()) {
        std::printf("scene_first_visit: ours %.2f ms (slowest %s), budget %.1f ms (ratio %.2f)\n",
                    slowestFirst.second, slowestFirst.first.c_str(), kBudgetMs,
                    slowestFirst.second / kBudgetMs);
    }
    if (g_photoFrameMs > 0) {
        std::printf(
            "photo_frame: ours %.2f ms (the frame that saves), budget %.1f ms (ratio %.2f)\n",
            g_photoFrameMs, kBudgetMs, g_photoFrameMs / kBudgetMs);
    }
    if (g_memory.changes > 0) {
        std::printf(
            "scene_memory: ours %.1f MB peak, resident %.1f MB after the first round of scenes, "
            "%.1f MB after %d changes, %.1f MB after %d, budget 150 MB (ratio %.2f)\n",
            peakMegabytes(), g_memory.afterFirstRound, g_memory.settled, g_memory.changes / 4,
            g_memory.atEnd, g_memory.changes, peakMegabytes() / 150.0);
    }
    std::printf("scene_frame_p99: ours %.2f ms (heaviest %s), budget %.1f ms (ratio %.2f)\n",
                heaviestTail.second, heaviestTail.first.c_str(), kBudgetMs,
                heaviestTail.second / kBudgetMs);
    std::printf("scene_frame: ours %.2f ms (heaviest %s), budget %.1f ms (ratio %.2f)\n",
                heaviest.second, heaviest.first.c_str(), kBudgetMs, heaviest.second / kBudgetMs);
    std::printf("scene_build: ours %.2f ms (slowest %s), budget %.1f ms (ratio %.2f)\n",
                slowest.second, slowest.first.c_str(), kBudgetMs, slowest.second / kBudgetMs);
    return 0;
}
