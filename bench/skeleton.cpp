// The skeleton runtime's budgets: loading a 1 MB skeleton file, a further
// node on cached data, and a frame of a 60-bone skeleton (update and draw).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonDataCache.h"

using namespace engine;

namespace {

// A skeleton as an editor would write it: a tree of bones, one slot with a
// 16 x 16 region per bone, and animations keying every bone's rotation and
// translation with Bezier curves.
std::string boneName(int index) {
    // Index 0 has to give the literal name that skeletonJson writes for its first bone, because
    // bones 1 and 2 name it as their parent.
    return index == 0 ? "root" : "bone" + std::to_string(index);
}

// Names tie the parts together: slot i hangs on bone i and shows attachment r followed by i, which
// must also be a region in the atlas. The key count is the product of all three arguments, once
// for rotation and once for translation, so 200 bones, 5 animations and 8 keys give 8000 of each.
std::string skeletonJson(int bones, int animations, int keys) {
    std::string json = R"({ "skeleton": { "spine": "4.1.20", "width": 400, "height": 600 },
  "bones": [ { "name": "root" })";
    // A tree: bone i hangs from bone (i - 1) / 2.
    for (int i = 1; i < bones; ++i) {
        // The parent index is always lower than i, so a parent is written before its children;
        // bone 5, for example, hangs from bone 2. The comma leads because the root entry is
        // already in the list.
        json += ",\n    { \"name\": \"" + boneName(i) + "\", \"parent\": \"" +
                boneName((i - 1) / 2) +
                "\", \"length\": 20, \"x\": 12.5, \"y\": 3.25, \"rotation\": " +
                std::to_string(i % 90) + " }";
    }
    json += " ],\n  \"slots\": [ ";
    for (int i = 0; i < bones; ++i) {
        const std::string bone = boneName(i);
        json += std::string(i ? ", " : "") + "{ \"name\": \"slot" + std::to_string(i) +
                "\", \"bone\": \"" + bone + "\", \"attachment\": \"r" + std::to_string(i) + "\" }";
    }
    json += " ],\n  \"skins\": [ { \"name\": \"default\", \"attachments\": {";
    for (int i = 0; i < bones; ++i) {
        json += std::string(i ? "," : "") + "\n    \"slot" + std::to_string(i) + "\": { \"r" +
                std::to_string(i) + "\": { \"x\": 4, \"y\": 2, \"width\": 16, \"height\": 16 } }";
    }
    json += " } } ],\n  \"animations\": {";
    for (int a = 0; a < animations; ++a) {
        json +=
            std::string(a ? "," : "") + "\n    \"anim" + std::to_string(a) + "\": { \"bones\": {";
        for (int b = 0; b < bones; ++b) {
            const std::string bone = boneName(b);
            json += std::string(b ? "," : "") + "\n      \"" + bone + "\": { \"rotate\": [";
            for (int k = 0; k < keys; ++k) {
                const float t = 0.25f * float(k);
                // Both curve times, t + 0.08 and t + 0.17, fall before the next key at t + 0.25,
                // so time never runs backwards along the curve. Values wrap at 40: key 5 has 35,
                // key 6 has 2.
                json += std::string(k ? ", " : "") + "{ \"time\": " + std::to_string(t) +
                        ", \"value\": " + std::to_string(k * 7 % 40) + ", \"curve\": [ " +
                        std::to_string(t + 0.08f) + ", 3.5, " + std::to_string(t + 0.17f) +
                        ", 12.25 ] }";
            }
            json += " ], \"translate\": [";
            // Translation keys share the rotation keys' times but carry no curve.
            for (int k = 0; k < keys; ++k) {
                json += std::string(k ? ", " : "") +
                        "{ \"time\": " + std::to_string(0.25f * float(k)) +
                        ", \"x\": " + std::to_string(k % 3) + ", \"y\": " + std::to_string(k % 5) +
                        " }";
            }
            json += " ] }";
        }
        json += " } }";
    }
    return json + "\n  }\n}\n";
}

std::string atlasText(int regions) {
    // The page name and size must match the image that BenchFiles writes.
    std::string atlas = "bench.png\nsize: 256,256\nfilter: Linear,Linear\n";
    for (int i = 0; i < regions; ++i) {
        atlas.append("r").append(std::to_string(i)).append("\nbounds: ");
        // Regions fill a grid of 16 columns, row by row: region 199 lands at x 112, y 192. The
        // grid holds 256 regions; higher indexes wrap round to cells already used.
        atlas.append(std::to_string(i % 16 * 16)).append(", ");
        atlas.append(std::to_string(i / 16 % 16 * 16)).append(", 16, 16\n");
    }
    return atlas;
}

// Files for the benchmarks in a folder of their own, removed at the end.
class BenchFiles {
public:
    BenchFiles() {
        setLogToStderr(false);
        // The process id keeps two runs at the same time out of each other's folder.
        _dir = std::filesystem::temp_directory_path() /
               ("tendwell-bench-skeleton-" + std::to_string(getpid()));
        std::filesystem::create_directories(_dir);
        FileUtils::instance().setSearchPaths({_dir.string()});
        write("big.json", skeletonJson(200, 5, 8));
        write("big.atlas", atlasText(200));
        write("sixty.json", skeletonJson(60, 1, 8));
        write("sixty.atlas", atlasText(60));
        RefPtr<Texture2D> page(Texture2D::create(256, 256));
        page->fill(Color4B{200, 120, 60, 255});
        std::vector<uint8_t> png;
        std::string error;
        encodePng(*page, false, png, error);
        // Building the string from iterators keeps zero bytes, which PNG data contains.
        write("bench.png", std::string(png.begin(), png.end()));
    }
    ~BenchFiles() {
        // With an error code, a failed removal does not throw out of the destructor, which would
        // end the program.
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }
    size_t sizeOf(const std::string& name) const { return std::filesystem::file_size(_dir / name); }

private:
    void write(const std::string& name, const std::string& content) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything reads it. Binary mode keeps the size on disk equal to the string's length.
        std::ofstream(_dir / name, std::ios::binary) << content;
    }
    std::filesystem::path _dir;
};

// Built on the first call and shared by all benchmarks, then destroyed at program exit.
BenchFiles& files() {
    static BenchFiles instance;
    return instance;
}

void BM_LoadOneMegabyteSkeleton(benchmark::State& state) {
    // Called ahead of the loop so that generating the files is not timed.
    files();
    for (auto _ : state) {
        // Emptying the cache in every iteration forces a real load; the clearing itself is part of
        // the measured time.
        SkeletonDataCache::instance().clear();
        auto data = SkeletonDataCache::instance().load("big.json", "big.atlas", 1);
        benchmark::DoNotOptimize(data.get());
        // An empty result would otherwise be reported as a very fast load.
        if (data->isEmpty())
            state.SkipWithError("the generated skeleton did not load");
    }
    state.counters["json_bytes"] = double(files().sizeOf("big.json"));
}
BENCHMARK(BM_LoadOneMegabyteSkeleton)->Unit(benchmark::kMillisecond);

void BM_SecondNodeOnCachedData(benchmark::State& state) {
    files();
    // Any argument other than 200 selects the small skeleton, so a new size needs its own files
    // and a case here.
    const std::string name = state.range(0) == 200 ? "big" : "sixty";
    SkeletonDataCache::instance().clear();
    // Loading before the loop leaves only the node's creation on cached data to be timed.
    SkeletonDataCache::instance().load(name + ".json", name + ".atlas", 1);
    for (auto _ : state) {
        SkeletonAnimation* node =
            SkeletonAnimation::createWithJsonFile(name + ".json", name + ".atlas", 1);
        benchmark::DoNotOptimize(node);
        // Draining in each iteration keeps nodes from piling up in the pool, and puts their
        // release into the measured time.
        AutoreleasePool::instance().drain();
    }
    state.counters["bones"] = double(state.range(0));
    Director::reset();
}
BENCHMARK(BM_SecondNodeOnCachedData)->Arg(60)->Arg(200)->Unit(benchmark::kMicrosecond);

// One frame: advance the animation, queue the triangles, and (with the
// argument 1) have the renderer draw them into a 256 x 256 target.
void BM_UpdateAndDrawSixtyBones(benchmark::State& state) {
    files();
    const bool rasterize = state.range(0) != 0;
    RefPtr<SkeletonAnimation> node(
        SkeletonAnimation::createWithJsonFile("sixty.json", "sixty.atlas", 1));
    node->setPosition(128, 64);
    node->setScale(0.25f);
    node->setAnimation(0, "anim0", true);
    Renderer renderer;
    renderer.setFrameSize(256, 256);
    for (auto _ : state) {
        // A fixed step makes every run play the same poses, however fast the machine is.
        node->update(1.0f / 60);
        node->visit(renderer, AffineTransform::identity());
        if (rasterize) {
            renderer.render();
        } else {
            // Rendering still happens with the clock stopped, so both variants go through the same
            // sequence of calls. Pausing and resuming have a cost of their own, which can show in
            // times of a few microseconds.
            state.PauseTiming();
            renderer.render();
            state.ResumeTiming();
        }
    }
    state.SetLabel(rasterize ? "update, queue and rasterise" : "update and queue");
    // The benchmark's own reference goes first, so that draining the pool can release the node
    // before the director is reset.
    node.reset();
    AutoreleasePool::instance().drain();
    Director::reset();
}
BENCHMARK(BM_UpdateAndDrawSixtyBones)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
