#include "engine/render/Renderer.h"

#include <cmath>
#include <variant>

#include "engine/base/Log.h"
#include "engine/render/SteadyPrefix.h"
#include "engine/render/TextureCache.h"
#include "engine/render/raster/PixelBlender.h"
#include "engine/render/raster/QuadRasterizer.h"
#include "engine/render/raster/TriangleRasterizer.h"

namespace engine {
namespace {

// Queued commands hold their textures: a node may release its picture (or
// die) between queuing and drawing.
struct QueuedQuad {
    QuadCommand quad;
    RefPtr<Texture2D> texture;
};
struct QueuedTriangles {
    TrianglesCommand triangles;
    RefPtr<Texture2D> texture;
};
struct QueuedCustom {
    std::function<void(Texture2D& target)> run;
};
struct QueuedBegin {
    RefPtr<Texture2D> target;
    bool mayWait = false;  ///< its draws may wait for their pictures' pixels
};
struct QueuedEnd {};
struct QueuedClear {
    Color4F color;
};
struct QueuedColorMask {
    bool alphaOnly;
};

using Command = std::variant<QueuedQuad, QueuedTriangles, QueuedCustom, QueuedBegin, QueuedEnd,
                             QueuedClear, QueuedColorMask>;

const Texture2D* textureOf(const Command& command) {
    if (const auto* q = std::get_if<QueuedQuad>(&command))
        return q->texture.get();
    if (const auto* t = std::get_if<QueuedTriangles>(&command))
        return t->texture.get();
    return nullptr;
}

uint8_t unitToByte(float value) {
    if (!(value > 0))
        return 0;
    if (value >= 1)
        return 255;
    return static_cast<uint8_t>(std::lround(value * 255.0f));
}

}  // namespace

struct Renderer::Impl {
    std::vector<Command> queue;
    std::vector<Command> running;  ///< kept, so that a steady frame allocates nothing
    RefPtr<Texture2D> frameTarget;
    std::vector<RefPtr<Texture2D>> targets;
    bool alphaOnly = false;
    bool rendering = false;
    size_t drawnQuads = 0;
    QuadRasterizer quads;
    // What later draws paint over of each upright picture's pixels: all kept,
    // so that a steady frame allocates nothing.
    Occlusion paintedOver;
    std::vector<Occlusion> leftOut;
    std::vector<int> leftOutOf;  ///< per command, its entry in leftOut (-1: none)
    size_t leftOutUsed = 0;
    /// Pictures smaller than this are not worth the bookkeeping, either way.
    static constexpr int kOccluderPixels = 64 * 64;
    TriangleRasterizer triangles;
    SteadyPrefix steady;
    bool reuseSteady = true;

    // Draws into a target that wait for their pictures' pixels: each block
    // runs from its begin to its end, in the order queued.
    struct WaitingBlock {
        std::vector<Command> commands;
        RefPtr<Texture2D> target;
        bool alphaOnly = false;  ///< the colour mask it was queued under
    };
    std::vector<WaitingBlock> waiting;
    /// Per target begun in the queue and not ended yet: whether its draws may wait.
    std::vector<bool> queuedMayWait;
    bool queuingMayWait() const { return !queuedMayWait.empty() && queuedMayWait.back(); }
    static constexpr size_t kNoBlock = ~size_t{0};
    /// The end of the block begun at `index` when it has to wait, else kNoBlock.
    size_t blockToHold(const std::vector<Command>& commands, size_t index) const;
    void hold(std::vector<Command>& commands, size_t begin, size_t end);
    /// True when `command` reads or draws into a waiting block's target (or
    /// may: a custom command).
    bool touchesWaiting(const Command& command) const;
    /// Runs the first `count` waiting blocks, their pixels landed now if need be.
    void runWaiting(size_t count);
    /// Runs the waiting blocks from the first on whose pixels are all in.
    void runReadyWaiting();

    Texture2D& currentTarget() { return targets.empty() ? *frameTarget : *targets.back(); }

    void execute(Command& command, const Occlusion* covered = nullptr);
    /// Works out, for the commands from `from` on, what later draws paint
    /// over of each picture's pixels; none of it reaches past `keepAt` from
    /// before it (pixels kept there must be whole).
    void planOcclusion(const std::vector<Command>& commands, size_t from, size_t keepAt);
    /// The same for the draws [begin, end) into the frame target, walked
    /// from the last: each picture sees the opaque runs of those above it.
    void sweepOcclusion(const std::vector<Command>& commands, size_t begin, size_t end);
    const Occlusion* occlusionOf(size_t index) const {
        return index < leftOutOf.size() && leftOutOf[index] >= 0
                   ? &leftOut[static_cast<size_t>(leftOutOf[index])]
                   : nullptr;
    }
    bool isWastedClear(const std::vector<Command>& commands, size_t index, size_t horizon);
    /// How much of a frame's queue the kept pixels of the frame before stand
    /// for, and where to keep new ones.
    SteadyPrefix::Plan planSteady(const std::vector<Command>& commands);
    void clear(Texture2D& target, const Color4F& color);
};

void Renderer::Impl::planOcclusion(const std::vector<Command>& commands, size_t from,
                                   size_t keepAt) {
    leftOutOf.assign(commands.size(), -1);
    leftOutUsed = 0;
    // Runs of draws into the frame target with every channel written; any
    // other command (a clear, another target, a custom command that may
    // read the pixels, a colour mask) ends a run.
    size_t depth = targets.size();
    bool masked = alphaOnly;
    size_t runStart = from;
    for (size_t i = from; i <= commands.size(); ++i) {
        const bool draw =
            i < commands.size() && (std::holds_alternative<QueuedQuad>(commands[i]) ||
                                    std::holds_alternative<QueuedTriangles>(commands[i]));
        const bool inRun = draw && depth == 0 && !masked && i != keepAt;
        if (!inRun) {
            if (i > runStart)
                sweepOcclusion(commands, runStart, i);
            runStart = draw && depth == 0 && !masked ? i : i + 1;
        }
        if (i == commands.size())
            break;
        if (std::holds_alternative<QueuedBegin>(commands[i])) {
            ++depth;
        } else if (std::holds_alternative<QueuedEnd>(commands[i])) {
            depth -= depth > 0;
        } else if (const auto* mask = std::get_if<QueuedColorMask>(&commands[i])) {
            masked = mask->alphaOnly;
        }
    }
}

void Renderer::Impl::sweepOcclusion(const std::vector<Command>& commands, size_t begin,
                                    size_t end) {
    const Texture2D& target = *frameTarget;
    paintedOver.reset(target.getPixelsHigh());
    for (size_t i = end; i-- > begin;) {
        const auto* q = std::get_if<QueuedQuad>(&commands[i]);
        if (!q)
            continue;  // triangles paint over nothing for certain
        int firstRow = 0, lastRow = 0;
        if (!paintedOver.isEmpty() &&
            quads.mayLeaveOut(target, q->quad, false, kOccluderPixels, firstRow, lastRow)) {
            if (leftOutUsed == leftOut.size())
                leftOut.emplace_back();
            if (leftOut[leftOutUsed].copyRows(paintedOver, firstRow, lastRow))
                leftOutOf[i] = static_cast<int>(leftOutUsed++);
        }
        quads.addOpaqueRuns(target, q->quad, false, kOccluderPixels, paintedOver);
    }
}

size_t Renderer::Impl::blockToHold(const std::vector<Command>& commands, size_t index) const {
    const auto* begin = std::get_if<QueuedBegin>(&commands[index]);
    if (!begin || !begin->mayWait || !targets.empty())
        return kNoBlock;
    const TextureCache& cache = TextureCache::instance();
    bool missing = false;
    int depth = 0;
    for (size_t i = index; i < commands.size(); ++i) {
        const Command& command = commands[i];
        if (std::holds_alternative<QueuedBegin>(command)) {
            ++depth;
        } else if (std::holds_alternative<QueuedEnd>(command)) {
            if (--depth == 0)
                return missing ? i : kNoBlock;
        } else if (std::holds_alternative<QueuedCustom>(command)) {
            return kNoBlock;  // it may look at anything: run it all in order
        } else if (const Texture2D* texture = textureOf(command)) {
            missing = missing || !cache.hasPixels(texture);
        }
    }
    return kNoBlock;  // never ended: drawn as it stands
}

void Renderer::Impl::hold(std::vector<Command>& commands, size_t begin, size_t end) {
    WaitingBlock block;
    block.target = std::get<QueuedBegin>(commands[begin]).target;
    block.alphaOnly = alphaOnly;
    block.commands.assign(std::make_move_iterator(commands.begin() + static_cast<long>(begin)),
                          std::make_move_iterator(commands.begin() + static_cast<long>(end) + 1));
    waiting.push_back(std::move(block));
}

bool Renderer::Impl::touchesWaiting(const Command& command) const {
    if (std::holds_alternative<QueuedCustom>(command))
        return true;
    const Texture2D* texture = textureOf(command);
    if (const auto* begin = std::get_if<QueuedBegin>(&command))
        texture = begin->target.get();
    if (!texture)
        return false;
    for (const WaitingBlock& block : waiting) {
        if (block.target.get() == texture)
            return true;
    }
    return false;
}

void Renderer::Impl::runWaiting(size_t count) {
    // Taken out first: what runs may not add to the list under our feet.
    std::vector<WaitingBlock> blocks(
        std::make_move_iterator(waiting.begin()),
        std::make_move_iterator(waiting.begin() + static_cast<long>(count)));
    waiting.erase(waiting.begin(), waiting.begin() + static_cast<long>(count));
    const bool mask = alphaOnly;
    for (WaitingBlock& block : blocks) {
        alphaOnly = block.alphaOnly;
        for (Command& command : block.commands)
            execute(command);
    }
    alphaOnly = mask;
}

void Renderer::Impl::runReadyWaiting() {
    const TextureCache& cache = TextureCache::instance();
    size_t ready = 0;
    for (; ready < waiting.size(); ++ready) {
        bool allIn = true;
        for (const Command& command : waiting[ready].commands) {
            const Texture2D* texture = textureOf(command);
            allIn = allIn && (!texture || cache.hasPixels(texture));
        }
        if (!allIn)
            break;
    }
    if (ready > 0)
        runWaiting(ready);
}

void Renderer::Impl::execute(Command& command, const Occlusion* covered) {
    if (const Texture2D* texture = textureOf(command))
        TextureCache::instance().needPixels(texture);  // one queued to wait may still lack them
    if (auto* q = std::get_if<QueuedQuad>(&command)) {
        Texture2D& target = currentTarget();
        if (quads.draw(target, q->quad, alphaOnly, covered)) {
            ++drawnQuads;
            target.touch();
        }
    } else if (auto* t = std::get_if<QueuedTriangles>(&command)) {
        Texture2D& target = currentTarget();
        if (triangles.draw(target, t->triangles, alphaOnly) > 0)
            target.touch();
    } else if (auto* c = std::get_if<QueuedCustom>(&command)) {
        if (c->run) {
            // It may write the pixels directly: caches keyed on the target's
            // generation (tinted copies, opacity) must see a change.
            Texture2D& target = currentTarget();
            c->run(target);
            target.touch();
        }
    } else if (auto* b = std::get_if<QueuedBegin>(&command)) {
        targets.push_back(b->target);
    } else if (std::holds_alternative<QueuedEnd>(command)) {
        if (targets.empty()) {
            log("render target ended without a matching begin");
        } else {
            targets.pop_back();
        }
    } else if (auto* clearing = std::get_if<QueuedClear>(&command)) {
        clear(currentTarget(), clearing->color);
    } else if (auto* mask = std::get_if<QueuedColorMask>(&command)) {
        alphaOnly = mask->alphaOnly;
    }
}

bool Renderer::Impl::isWastedClear(const std::vector<Command>& commands, size_t index,
                                   size_t horizon) {
    if (!std::holds_alternative<QueuedClear>(commands[index]))
        return false;
    // Draws into the same target until one covers all of it with opaque
    // pixels: whatever the clear and the draws before that one leave is
    // painted over. Anything else (another target, a custom command that may
    // read the pixels, a new colour mask) ends the search.
    const Texture2D& target = currentTarget();
    for (size_t i = index + 1; i < horizon; ++i) {
        if (const auto* q = std::get_if<QueuedQuad>(&commands[i])) {
            if (quads.coversOpaquely(target, q->quad, alphaOnly))
                return true;
        } else if (!std::holds_alternative<QueuedTriangles>(commands[i])) {
            return false;
        }
    }
    return false;
}

SteadyPrefix::Plan Renderer::Impl::planSteady(const std::vector<Command>& commands) {
    // Only a frame that starts from a clear of the frame target draws the
    // same pixels from the same commands, whatever was there before.
    if (!reuseSteady || !targets.empty() || frameTarget->byteSize() == 0 || commands.empty() ||
        !std::holds_alternative<QueuedClear>(commands.front())) {
        return {};
    }
    steady.beginFrame();
    for (const Command& command : commands) {
        if (const auto* q = std::get_if<QueuedQuad>(&command)) {
            steady.addQuad(q->quad);
        } else if (const auto* t = std::get_if<QueuedTriangles>(&command)) {
            steady.addTriangles(t->triangles);
        } else if (const auto* c = std::get_if<QueuedClear>(&command)) {
            steady.addClear(c->color);
        } else if (const auto* m = std::get_if<QueuedColorMask>(&command)) {
            steady.addColorMask(m->alphaOnly);
        } else {
            break;  // a custom command or another target: what follows may differ
        }
    }
    return steady.plan(*frameTarget);
}

void Renderer::Impl::clear(Texture2D& target, const Color4F& color) {
    const uint8_t alpha = unitToByte(color.a);
    const Color4B pixel{unitToByte(color.r * color.a), unitToByte(color.g * color.a),
                        unitToByte(color.b * color.a), alpha};
    if (!alphaOnly) {
        target.fill(pixel);
        return;
    }
    // Clearing honours the colour mask, as on graphics hardware.
    const PixelBlender blender(BlendFunc::DISABLE, true);
    const uint8_t bytes[4] = {pixel.r, pixel.g, pixel.b, pixel.a};
    for (int row = 0; row < target.getPixelsHigh(); ++row) {
        blender.blendSpan(target.data() + static_cast<size_t>(row) * target.stride(), bytes, 0,
                          target.getPixelsWide());
    }
    target.touch();
}

Renderer::Renderer() : _impl(std::make_unique<Impl>()) {
    _impl->frameTarget = Texture2D::create(0, 0);
}

Renderer::~Renderer() = default;

Texture2D* Renderer::getFrameTarget() const {
    return _impl->frameTarget.get();
}

void Renderer::setFrameSize(int width, int height) {
    const Texture2D& current = *_impl->frameTarget;
    if (current.getPixelsWide() == width && current.getPixelsHigh() == height)
        return;
    _impl->frameTarget = Texture2D::create(width, height);
}

void Renderer::addQuad(const QuadCommand& command) {
    if (command.color.a == 0)
        return;  // invisible: nothing to draw
    if (!_impl->queuingMayWait())
        TextureCache::instance().needPixels(command.texture);
    _impl->queue.emplace_back(QueuedQuad{command, RefPtr<Texture2D>(command.texture)});
}

void Renderer::addTriangles(TrianglesCommand command) {
    if (command.indices.empty())
        return;
    if (!_impl->queuingMayWait())
        TextureCache::instance().needPixels(command.texture);
    RefPtr<Texture2D> texture(command.texture);
    _impl->queue.emplace_back(QueuedTriangles{std::move(command), std::move(texture)});
}

void Renderer::addCustom(std::function<void(Texture2D& target)> command) {
    _impl->queue.emplace_back(QueuedCustom{std::move(command)});
}

void Renderer::beginTarget(Texture2D* target) {
    if (!target) {
        log("render target begun without a texture");
        return;
    }
    _impl->queuedMayWait.push_back(_impl->queuingMayWait());
    _impl->queue.emplace_back(QueuedBegin{RefPtr<Texture2D>(target)});
}

void Renderer::beginTargetWhenReady(Texture2D* target) {
    if (!target) {
        log("render target begun without a texture");
        return;
    }
    _impl->queuedMayWait.push_back(true);
    _impl->queue.emplace_back(QueuedBegin{RefPtr<Texture2D>(target), true});
}

void Renderer::endTarget() {
    if (!_impl->queuedMayWait.empty())
        _impl->queuedMayWait.pop_back();
    _impl->queue.emplace_back(QueuedEnd{});
}

void Renderer::clearTarget(const Color4F& color) {
    _impl->queue.emplace_back(QueuedClear{color});
}

void Renderer::setReusesSteadyDraws(bool reuse) {
    _impl->reuseSteady = reuse;
    if (!reuse)
        _impl->steady.drop();
}

void Renderer::setColorMask(bool alphaOnly) {
    _impl->queue.emplace_back(QueuedColorMask{alphaOnly});
}

void Renderer::render() {
    Impl& impl = *_impl;
    // A custom command that asks to render at once is already inside this
    // loop: whatever it queued runs right after it.
    if (impl.rendering)
        return;
    impl.rendering = true;
    impl.drawnQuads = 0;
    impl.alphaOnly = false;
    std::vector<Command>& running = impl.running;
    // Blocks whose pictures have landed since run first: they were queued
    // before anything of this frame.
    impl.runReadyWaiting();
    bool firstPass = true;
    while (!impl.queue.empty()) {
        running.swap(impl.queue);
        // The leading draws that are as in the frame before: their pixels
        // are copied back instead of drawn again.
        const SteadyPrefix::Plan plan = firstPass ? impl.planSteady(running) : SteadyPrefix::Plan{};
        firstPass = false;
        if (plan.skip > 0)
            impl.steady.restore(*impl.frameTarget, impl.alphaOnly, impl.drawnQuads);
        impl.planOcclusion(running, plan.skip, plan.keepAt);
        for (size_t i = plan.skip; i < running.size(); ++i) {
            if (!impl.waiting.empty() && impl.touchesWaiting(running[i]))
                impl.runWaiting(impl.waiting.size());
            if (const size_t end = impl.blockToHold(running, i); end != Impl::kNoBlock) {
                impl.hold(running, i, end);
                i = end;
                continue;
            }
            // Pixels kept after the steady draws must not count on later
            // draws to paint over what they leave out.
            const size_t horizon = i < plan.keepAt ? plan.keepAt : running.size();
            // A clear under an opaque full-target picture (a scene's
            // background) would only be painted over.
            if (!impl.isWastedClear(running, i, horizon)) {
                // Pixels under opaque pictures drawn later in the same
                // target are left out: they would only be painted over.
                impl.execute(running[i], impl.occlusionOf(i));
            }
            if (i + 1 == plan.keepAt)
                impl.steady.keep(*impl.frameTarget, impl.alphaOnly, impl.drawnQuads);
        }
        running.clear();
    }
    if (!impl.targets.empty()) {
        log("%zu render target(s) begun and never ended", impl.targets.size());
        impl.targets.clear();
    }
    impl.queuedMayWait.clear();
    impl.alphaOnly = false;
    impl.quads.endRender();
    impl.rendering = false;
}

size_t Renderer::pendingCommands() const {
    return _impl->queue.size();
}

size_t Renderer::drawnQuads() const {
    return _impl->drawnQuads;
}

}  // namespace engine
