#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// One textured (or, without texture, solid) quad. The quad covers the local
/// rectangle (0, 0, size.width, size.height); its top-left corner shows the
/// top-left of `textureRect`.
struct QuadCommand {
    Texture2D* texture = nullptr;  ///< null: a solid quad of `color`
    Rect textureRect;              ///< texels, y down from the first row
    /// The region is stored turned 90 degrees clockwise: `textureRect` keeps
    /// the picture's upright size, its texels span height x width from its origin.
    bool textureRectRotated = false;
    Size size;    ///< local size of the quad in design units
    Vec2 offset;  ///< where the quad's bottom-left sits in local space
    bool flippedX = false;
    bool flippedY = false;
    AffineTransform transform;          ///< local space to target pixels (y up)
    Color4B color{255, 255, 255, 255};  ///< tint (rgb) and opacity (a), not premultiplied
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
};

struct Vertex {
    Vec2 position;                      ///< already in target space
    Vec2 uv;                            ///< texels, y down from the first row
    Color4B color{255, 255, 255, 255};  ///< not premultiplied
};

/// Textured triangles (skeleton meshes and regions).
struct TrianglesCommand {
    Texture2D* texture = nullptr;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
};

/// Collects draw commands in a queue and executes them in order: at the end
/// of each frame into the frame target, or at once when code asks. Targets
/// are switched by queued begin/end commands, so a node can be drawn into an
/// off-screen texture in the middle of a frame.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// The texture every frame is drawn into (window size, first row = bottom).
    Texture2D* getFrameTarget() const;
    /// Sizes the frame target (0 x 0 until set); a new size starts transparent.
    void setFrameSize(int width, int height);

    /// Queues a quad; one with opacity 0 is dropped at once.
    void addQuad(const QuadCommand& command);
    void addTriangles(TrianglesCommand command);
    /// Runs at its place in the queue with the texture currently drawn into.
    void addCustom(std::function<void(Texture2D& target)> command);

    /// Queued: later commands draw into `target` until the matching end.
    void beginTarget(Texture2D* target);
    /// As beginTarget, for draws that may wait (a snapshot taken while a
    /// scene is built): while a picture drawn before the matching endTarget
    /// still has its pixels on the worker, they wait in the renderer instead
    /// of stalling the frame for the decode, and run in a later frame once
    /// the pixels are in. Whatever reads or draws into the target meanwhile
    /// through the renderer (a draw of it, another begin on it, a custom
    /// command) runs them first, so that it sees their pixels.
    void beginTargetWhenReady(Texture2D* target);
    void endTarget();
    /// Queued: clears the current target.
    void clearTarget(const Color4F& color);
    /// Queued: restricts writes (draws and clears) to the alpha channel when
    /// `alphaOnly`. Every render() starts with all channels open.
    void setColorMask(bool alphaOnly);

    /// A frame whose leading draws are those of the frame before copies
    /// their pixels back instead of drawing them again (the default; the
    /// bytes are the same either way). Off: every frame is drawn whole.
    void setReusesSteadyDraws(bool reuse);

    /// Executes and empties the queue now. Commands queued while it runs (by
    /// a custom command) run in the same call.
    void render();
    size_t pendingCommands() const;

    /// Quads of the last render() that covered at least one pixel (tests,
    /// benchmarks).
    size_t drawnQuads() const;

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
