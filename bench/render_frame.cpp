// A heavy frame at 768 x 1024 through the engine's renderer, side by side with
// the same frame through SDL2's software renderer and with a plain memcpy of
// the bytes the frame touches: a full-screen background, 20 mouth-sized
// overlays, 150 sprites of 40-200 px (some turned, scaled or tinted) and a
// full-screen render-target texture on top. Drawn whole each time, and once
// more as a steady frame (the same draws as the frame before).

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Placeholder.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

constexpr int kWidth = 768;
constexpr int kHeight = 1024;

// One picture drawn in the frame, described once for all three ways.
struct Draw {
    int picture = 0;
    float x = 0, y = 0;  ///< centre, y up
    float rotation = 0;  ///< degrees, clockwise
    float scale = 1;
    Color3B tint = Color3B::WHITE;
    bool flippedY = false;
};

struct Frame {
    std::vector<RefPtr<Texture2D>> pictures;
    std::vector<Draw> draws;
};

Texture2D* gradientBackground() {
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    for (int row = 0; row < kHeight; ++row) {
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = pixels.data() + (static_cast<size_t>(row) * kWidth + x) * 4;
            p[0] = static_cast<uint8_t>(x * 255 / kWidth);
            p[1] = static_cast<uint8_t>(row * 255 / kHeight);
            p[2] = 160;
            p[3] = 255;
        }
    }
    return Texture2D::createWithPixels(kWidth, kHeight, std::move(pixels));
}

// A snapshot like the decoration scenes keep: mostly transparent, one large
// drawn area in the middle.
Texture2D* snapshot() {
    RefPtr<Texture2D> blob(
        makePlaceholderTexture("snapshot", Size(500, 600), PlaceholderShape::Ellipse));
    Texture2D* target = Texture2D::create(kWidth, kHeight);
    for (int row = 0; row < 600; ++row) {
        std::memcpy(target->data() + (static_cast<size_t>(row + 200) * kWidth + 134) * 4,
                    blob->data() + static_cast<size_t>(row) * 500 * 4, 500 * 4);
    }
    return target;
}

Frame buildFrame() {
    Frame frame;
    SeededRandom random(7);
    frame.pictures.emplace_back(gradientBackground());
    frame.draws.push_back({0, kWidth / 2.0f, kHeight / 2.0f});

    frame.pictures.emplace_back(
        makePlaceholderTexture("mouth", Size(300, 220), PlaceholderShape::RoundedRectangle));
    for (int i = 0; i < 20; ++i) {
        frame.draws.push_back({1, static_cast<float>(random.nextInt(150, 618)),
                               static_cast<float>(random.nextInt(110, 914))});
    }

    const int firstSprite = static_cast<int>(frame.pictures.size());
    const PlaceholderShape shapes[] = {
        PlaceholderShape::Ellipse, PlaceholderShape::RoundedRectangle, PlaceholderShape::Rectangle};
    for (int i = 0; i < 12; ++i) {
        const int side = 40 + i * 160 / 11;
        frame.pictures.emplace_back(
            makePlaceholderTexture("sprite" + std::to_string(i),
                                   Size(static_cast<float>(side), side * 0.8f), shapes[i % 3]));
    }
    for (int i = 0; i < 150; ++i) {
        Draw draw{firstSprite + random.nextInt(0, 11),
                  static_cast<float>(random.nextInt(0, kWidth)),
                  static_cast<float>(random.nextInt(0, kHeight))};
        switch (i % 6) {  // two in six plain, the rest one way or another
            case 2:
                draw.rotation = static_cast<float>(random.nextInt(5, 355));
                break;
            case 3:
                draw.scale = 0.5f + random.nextFloat();
                break;
            case 4:
                draw.tint = Color3B{255, static_cast<uint8_t>(random.nextInt(80, 250)), 120};
                break;
            case 5:
                draw.x += 0.5f;  // half-pixel placement, filtered
                break;
            default:
                break;
        }
        frame.draws.push_back(draw);
    }

    frame.pictures.emplace_back(snapshot());
    frame.draws.push_back({static_cast<int>(frame.pictures.size()) - 1, kWidth / 2.0f,
                           kHeight / 2.0f, 0, 1, Color3B::WHITE, true});
    AutoreleasePool::instance().drain();
    return frame;
}

const Frame& theFrame() {
    static const Frame frame = buildFrame();
    return frame;
}

// --- ours ------------------------------------------------------------------------

QuadCommand quadFor(const Frame& frame, const Draw& draw) {
    Texture2D* texture = frame.pictures[draw.picture].get();
    const Size size = texture->getContentSize();
    // As a sprite anchored in its middle: position + R(-rotation) * scale * (p - anchor).
    const float radians = degreesToRadians(-draw.rotation);
    const float c = std::cos(radians) * draw.scale;
    const float s = std::sin(radians) * draw.scale;
    const AffineTransform turn{c, s, -s, c, draw.x, draw.y};
    QuadCommand quad;
    quad.texture = texture;
    quad.textureRect = Rect(0, 0, size.width, size.height);
    quad.size = size;
    quad.flippedY = draw.flippedY;
    quad.transform = turn * AffineTransform::translation(-size.width / 2, -size.height / 2);
    quad.color = Color4B{draw.tint.r, draw.tint.g, draw.tint.b, 255};
    return quad;
}

// Every frame drawn whole: the rasteriser's own speed. With `steady` the
// renderer may copy back the pixels of draws that are as in the frame
// before, as it does in the game: here that is the whole frame.
void renderFrames(benchmark::State& state, bool steady) {
    const Frame& frame = theFrame();
    Renderer renderer;
    renderer.setReusesSteadyDraws(steady);
    renderer.setFrameSize(kWidth, kHeight);
    for (auto _ : state) {
        renderer.clearTarget(Color4F{0, 0, 0, 1});
        for (const Draw& draw : frame.draws)
            renderer.addQuad(quadFor(frame, draw));
        renderer.render();
        benchmark::DoNotOptimize(renderer.getFrameTarget()->data());
    }
    state.counters["quads"] = static_cast<double>(renderer.drawnQuads());
}

void BM_RenderFrame_Ours(benchmark::State& state) {
    renderFrames(state, false);
}

void BM_RenderFrame_OursSteady(benchmark::State& state) {
    renderFrames(state, true);
}

// --- SDL2's software renderer ------------------------------------------------------

struct SdlFrame {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<SDL_Texture*> textures;

    explicit SdlFrame(const Frame& frame) {
        // Its own preferred format, so that it runs its fastest blitters.
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        for (const RefPtr<Texture2D>& picture : frame.pictures) {
            const int w = picture->getPixelsWide(), h = picture->getPixelsHigh();
            // SDL blends straight colour: undo the premultiplication.
            std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
            for (size_t i = 0; i < argb.size(); ++i) {
                const uint8_t* p = picture->data() + i * 4;
                auto straight = [&](uint8_t v) {
                    return p[3] == 0 ? 0u : static_cast<uint32_t>(std::min(255, v * 255 / p[3]));
                };
                argb[i] = (uint32_t{p[3]} << 24) | (straight(p[0]) << 16) | (straight(p[1]) << 8) |
                          straight(p[2]);
            }
            SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                     SDL_TEXTUREACCESS_STATIC, w, h);
            SDL_UpdateTexture(texture, nullptr, argb.data(), w * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            textures.push_back(texture);
        }
    }
    ~SdlFrame() {
        for (SDL_Texture* texture : textures)
            SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

void BM_RenderFrame_SdlSoftware(benchmark::State& state) {
    const Frame& frame = theFrame();
    SdlFrame sdl(frame);
    if (!sdl.renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
        SDL_RenderClear(sdl.renderer);
        for (const Draw& draw : frame.draws) {
            SDL_Texture* texture = sdl.textures[draw.picture];
            int w = 0, h = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
            const float dw = w * draw.scale, dh = h * draw.scale;
            // y down on the surface.
            const SDL_FRect target{draw.x - dw / 2, kHeight - draw.y - dh / 2, dw, dh};
            SDL_SetTextureColorMod(texture, draw.tint.r, draw.tint.g, draw.tint.b);
            SDL_SetTextureAlphaMod(texture, 255);
            if (draw.rotation != 0 || draw.flippedY) {
                SDL_RenderCopyExF(sdl.renderer, texture, nullptr, &target, draw.rotation, nullptr,
                                  draw.flippedY ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
            } else {
                SDL_RenderCopyF(sdl.renderer, texture, nullptr, &target);
            }
        }
        SDL_RenderFlush(sdl.renderer);
        benchmark::DoNotOptimize(sdl.surface->pixels);
    }
}

// --- the bytes the frame touches, copied ----------------------------------------------

// The rows of the target each draw covers (its clipped bounding box), copied
// from a frame-sized picture at the same place: the least any way of drawing
// the frame has to move.
void BM_RenderFrame_Memcpy(benchmark::State& state) {
    const Frame& frame = theFrame();
    struct Span {
        size_t offset, bytes;
    };
    std::vector<Span> spans;
    for (const Draw& draw : frame.draws) {
        const QuadCommand quad = quadFor(frame, draw);
        const Rect box = quad.transform.apply(Rect(0, 0, quad.size.width, quad.size.height));
        const int x0 = std::clamp(static_cast<int>(box.getMinX()), 0, kWidth);
        const int x1 = std::clamp(static_cast<int>(std::ceil(box.getMaxX())), 0, kWidth);
        const int y0 = std::clamp(static_cast<int>(box.getMinY()), 0, kHeight);
        const int y1 = std::clamp(static_cast<int>(std::ceil(box.getMaxY())), 0, kHeight);
        for (int row = y0; row < y1 && x1 > x0; ++row) {
            spans.push_back(
                {(static_cast<size_t>(row) * kWidth + x0) * 4, static_cast<size_t>(x1 - x0) * 4});
        }
    }
    const Texture2D& source = *frame.pictures.front();
    std::vector<uint8_t> target(source.byteSize());
    size_t touched = 0;
    for (auto _ : state) {
        std::memset(target.data(), 0, target.size());  // the clear
        touched = target.size();
        for (const Span& span : spans) {
            std::memcpy(target.data() + span.offset, source.data() + span.offset, span.bytes);
            touched += span.bytes;
        }
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.counters["MB"] = static_cast<double>(touched) / 1e6;
}

// The quickest repetition: on a shared machine the one least slowed by
// others, so the closest to what the code itself costs.
double fastest(const std::vector<double>& times) {
    return times.empty() ? 0.0 : *std::min_element(times.begin(), times.end());
}

// Keeps the median and the quickest repetition of each benchmark for the
// summary lines.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    // Without colour codes, so that the summary lines read plainly in logs.
    MedianReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate)
                continue;
            if (run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
            else if (run.aggregate_name == "fastest")
                fastests[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
    std::map<std::string, double> fastests;
};

}  // namespace

BENCHMARK(BM_RenderFrame_Ours)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ComputeStatistics("fastest", fastest);
BENCHMARK(BM_RenderFrame_OursSteady)->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK(BM_RenderFrame_SdlSoftware)->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK(BM_RenderFrame_Memcpy)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ComputeStatistics("fastest", fastest);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto printOf = [&](const std::map<std::string, double>& figures, const char* line,
                             const char* name, const char* anchorName, const char* label) {
        const auto ours = figures.find(name);
        const auto anchor = figures.find(anchorName);
        if (ours == figures.end() || anchor == figures.end() || anchor->second <= 0)
            return;
        std::printf("%s: ours %.2f ms, %s %.2f ms (ratio %.2f)\n", line, ours->second, label,
                    anchor->second, ours->second / anchor->second);
    };
    const auto print = [&](const char* line, const char* name, const char* anchorName,
                           const char* label) {
        printOf(reporter.medians, line, name, anchorName, label);
    };
    print("render_frame", "BM_RenderFrame_Ours", "BM_RenderFrame_SdlSoftware", "sdl_software");
    print("render_frame", "BM_RenderFrame_Ours", "BM_RenderFrame_Memcpy", "memcpy");
    // The same frame again, as most frames of a scene are.
    print("render_frame_steady", "BM_RenderFrame_OursSteady", "BM_RenderFrame_Memcpy", "memcpy");
    // Both sides' quickest repetitions: the ratio a slow spell of the
    // machine moves least.
    printOf(reporter.fastests, "render_frame_fastest", "BM_RenderFrame_Ours",
            "BM_RenderFrame_Memcpy", "memcpy");
    return 0;
}
