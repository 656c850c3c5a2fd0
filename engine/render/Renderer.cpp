#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "engine/base/Log.h"
#include "engine/render/OcclusionPlan.h"
#include "engine/render/RenderCommands.h"
#include "engine/render/SteadyPrefix.h"
#include "engine/render/TextureCache.h"
#include "engine/render/WaitingDraws.h"
#include "engine/render/raster/PixelBlender.h"
#include "engine/render/raster/QuadRasterizer.h"
#include "engine/render/raster/TriangleRasterizer.h"

namespace engine {
namespace {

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
    OcclusionPlan occlusion;
    TriangleRasterizer triangles;
    SteadyPrefix steady;
    bool reuseSteady = true;
    std::vector<bool> drawnInBoxes;  ///< kept, so that a steady frame allocates nothing
    WaitingDraws waiting;
    /// Per target begun in the queue and not ended yet: whether its draws may wait.
    std::vector<bool> queuedMayWait;
    bool queuingMayWait() const { return !queuedMayWait.empty() && queuedMayWait.back(); }

    Texture2D& currentTarget() { return targets.empty() ? *frameTarget : *targets.back(); }

    /// Runs one command; true when it is a quad that drew a pixel. With a
    /// `clip`, draws and clears write only its pixels.
    bool execute(Command& command, const Occlusion* covered = nullptr,
                 const PixelBox* clip = nullptr);
    /// Runs the waiting draws as execute() runs a command.
    void runWaiting(bool all) {
        const WaitingDraws::Run run = [this](Command& command) { execute(command); };
        all ? waiting.runAll(run, alphaOnly) : waiting.runReady(run, alphaOnly);
    }
    bool isWastedClear(const std::vector<Command>& commands, size_t index, size_t horizon);
    /// How much of a frame's queue the kept pixels of the frame before stand
    /// for, and where to keep new ones.
    /// `recorded` tells whether the frame's list went to the steady prefix.
    SteadyPrefix::Plan planSteady(const std::vector<Command>& commands, bool& recorded);
    /// Draws a frame into the pixels the plan found changed alone.
    void redrawChanged(std::vector<Command>& commands, const SteadyPrefix::Plan& plan);
    /// Runs the commands [begin, end) into the current target within `clip`,
    /// noting in drawnInBoxes the quads that drew.
    void drawClipped(std::vector<Command>& commands, size_t begin, size_t end,
                     const PixelBox& clip);
    /// Draws the commands from the plan's skip on, keeping pixels at its keepAt.
    void drawFrom(std::vector<Command>& commands, const SteadyPrefix::Plan& plan, bool recorded);
    void clear(Texture2D& target, const Color4F& color, const PixelBox* clip = nullptr);
};

bool Renderer::Impl::execute(Command& command, const Occlusion* covered, const PixelBox* clip) {
    if (const Texture2D* texture = textureOf(command))
        TextureCache::instance().needPixels(texture);  // one queued to wait may still lack them
    if (auto* q = std::get_if<QueuedQuad>(&command)) {
        Texture2D& target = currentTarget();
        if (quads.draw(target, q->quad, alphaOnly, covered, clip)) {
            ++drawnQuads;
            target.touch();
            return true;
        }
    } else if (auto* t = std::get_if<QueuedTriangles>(&command)) {
        Texture2D& target = currentTarget();
        if (triangles.draw(target, t->triangles, alphaOnly, covered, clip) > 0)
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
        clear(currentTarget(), clearing->color, clip);
    } else if (auto* mask = std::get_if<QueuedColorMask>(&command)) {
        alphaOnly = mask->alphaOnly;
    }
    return false;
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

SteadyPrefix::Plan Renderer::Impl::planSteady(const std::vector<Command>& commands,
                                              bool& recorded) {
    recorded = false;
    // Only a frame that starts from a clear of the frame target draws the
    // same pixels from the same commands, whatever was there before.
    if (!reuseSteady || !targets.empty() || frameTarget->byteSize() == 0 || commands.empty() ||
        !std::holds_alternative<QueuedClear>(commands.front())) {
        return {};
    }
    recorded = true;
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
            steady.addOther();
            break;  // a custom command or another target: what follows may differ
        }
    }
    // A draw may have to run waiting draws first, which give its picture
    // new pixels after it was compared.
    if (!waiting.empty())
        steady.addOther();
    const auto* second = commands.size() > 1 ? std::get_if<QueuedQuad>(&commands[1]) : nullptr;
    const bool copiedWhole = second && quads.coversOpaquely(*frameTarget, second->quad, false);
    return steady.plan(*frameTarget, copiedWhole ? SteadyPrefix::kWorthKeeping
                                                 : SteadyPrefix::kWorthKeepingBlended);
}

void Renderer::Impl::clear(Texture2D& target, const Color4F& color, const PixelBox* clip) {
    const uint8_t alpha = unitToByte(color.a);
    const Color4B pixel{unitToByte(color.r * color.a), unitToByte(color.g * color.a),
                        unitToByte(color.b * color.a), alpha};
    const PixelBox box =
        clip ? *clip : PixelBox{0, 0, target.getPixelsWide(), target.getPixelsHigh()};
    if (!alphaOnly) {
        clip ? target.fillRect(pixel, box.x0, box.y0, box.x1, box.y1) : target.fill(pixel);
        return;
    }
    // Clearing honours the colour mask, as on graphics hardware.
    const PixelBlender blender(BlendFunc::DISABLE, true);
    const uint8_t bytes[4] = {pixel.r, pixel.g, pixel.b, pixel.a};
    for (int row = box.y0; row < box.y1; ++row) {
        blender.blendSpan(target.data() + static_cast<size_t>(row) * target.stride() +
                              static_cast<size_t>(box.x0) * 4,
                          bytes, 0, box.width());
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
    _impl->steady.reserve(*_impl->frameTarget);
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

void Renderer::Impl::drawFrom(std::vector<Command>& commands, const SteadyPrefix::Plan& plan,
                              bool recorded) {
    if (plan.skip > 0) {
        steady.restore(*frameTarget, alphaOnly);
        drawnQuads = steady.drawnQuads(plan.skip);
    }
    occlusion.plan(commands, plan.skip, plan.keepAt, targets.size(), alphaOnly, *frameTarget,
                   quads);
    for (size_t i = plan.skip; i < commands.size(); ++i) {
        if (!waiting.empty() && waiting.touches(commands[i]))
            runWaiting(true);
        if (const size_t end = WaitingDraws::blockToHold(commands, i, !targets.empty());
            end != WaitingDraws::kNone) {
            waiting.hold(commands, i, end, alphaOnly);
            i = end;
            continue;
        }
        // Pixels kept after the steady draws must not count on later
        // draws to paint over what they leave out.
        const size_t horizon = i < plan.keepAt ? plan.keepAt : commands.size();
        // A clear under an opaque full-target picture (a scene's
        // background) would only be painted over.
        if (!isWastedClear(commands, i, horizon)) {
            // Pixels under opaque pictures drawn later in the same
            // target are left out: they would only be painted over.
            const bool drawn = execute(commands[i], occlusion.at(i));
            if (recorded)
                steady.setDrawn(i, drawn);
        }
        if (i + 1 == plan.keepAt)
            steady.keep(*frameTarget, alphaOnly);
    }
    // A render that was not recorded (one into another target alone) leaves
    // the record standing: one that drew into the frame target changed its
    // generation.
    if (recorded)
        steady.frameDrawn(*frameTarget);
}

void Renderer::Impl::drawClipped(std::vector<Command>& commands, size_t begin, size_t end,
                                 const PixelBox& clip) {
    for (size_t i = begin; i < end; ++i) {
        if (!isWastedClear(commands, i, end) && execute(commands[i], occlusion.at(i), &clip))
            drawnInBoxes[i] = true;
    }
}

void Renderer::Impl::redrawChanged(std::vector<Command>& commands, const SteadyPrefix::Plan& plan) {
    // Only draws, clears and colour masks into the frame target: nothing
    // here can wait or read the pixels. Each box comes out as in a whole
    // frame: where the layer holds the pixels after its commands, from
    // those on; elsewhere from the frame's clear on. Draws before the
    // layer's end must not count on draws after it to paint over what
    // they leave out: its pixels are whole.
    const size_t layered = plan.layerLength;
    if (!plan.changed.isEmpty() || !plan.band.isEmpty())
        occlusion.plan(commands, 0, layered, targets.size(), false, *frameTarget, quads);
    drawnInBoxes.assign(commands.size(), false);
    KeptLayer& layer = steady.layer();
    for (size_t i = 0; i < plan.changed.size(); ++i) {
        const PixelBox& box = plan.changed[i];
        const int split = layered > 0 ? std::clamp(plan.layerRows, box.y0, box.y1) : box.y0;
        if (split > box.y0) {
            const PixelBox held{box.x0, box.y0, box.x1, split};
            layer.copyInto(*frameTarget, held);
            alphaOnly = layer.alphaOnly();
            drawClipped(commands, layered, commands.size(), held);
        }
        if (split < box.y1) {
            alphaOnly = false;
            drawClipped(commands, 0, commands.size(), PixelBox{box.x0, split, box.x1, box.y1});
        }
    }
    // A draw that changed lies inside one box, drawn whole across its parts.
    for (size_t i = 0; i < commands.size(); ++i) {
        if (steady.changedAt(i))
            steady.setDrawn(i, drawnInBoxes[i]);
    }
    if (!plan.band.isEmpty()) {
        targets.push_back(RefPtr<Texture2D>(&layer.pixels()));
        alphaOnly = false;
        drawClipped(commands, 0, layered, plan.band);
        layer.setAlphaOnly(alphaOnly);
        targets.pop_back();
    }
    drawnQuads = steady.drawnQuads();
    steady.frameDrawn(*frameTarget);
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
    impl.runWaiting(false);
    bool firstPass = true;
    while (!impl.queue.empty()) {
        running.swap(impl.queue);
        // The leading draws that are as in the frame before: their pixels
        // are copied back instead of drawn again.
        bool recorded = false;
        const SteadyPrefix::Plan plan =
            firstPass ? impl.planSteady(running, recorded) : SteadyPrefix::Plan{};
        firstPass = false;
        if (plan.redrawChanged) {
            impl.redrawChanged(running, plan);
        } else {
            impl.drawFrom(running, plan, recorded);
        }
        running.clear();
        // Commands queued by a custom one draw over what the steady frame recorded.
        if (!impl.queue.empty())
            impl.steady.forgetDrawn();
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
