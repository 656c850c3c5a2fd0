#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

/// An off-screen target with a node that shows it. Between begin() and end()
/// the renderer draws into the target instead of the frame; a node visited
/// then (`node->visit()`) lands with its own transform, as if its parent stood
/// at the target's origin. The texture keeps its first row at the bottom, so
/// the child sprite is flipped vertically to show the picture upright; it
/// fills the node's content rectangle (content size = target size, anchor in
/// the middle).
class RenderTexture : public Node {
public:
    /// A transparent target of `width` x `height` pixels (autoreleased); sides
    /// are kept within 0 and kMaxPictureSide.
    static RenderTexture* create(int width, int height);
    bool initWithSize(int width, int height);

    Texture2D* getTexture() const { return _texture.get(); }
    /// The sprite showing the target (a child of this node).
    Sprite* getSprite() const { return _sprite; }

    /// Queued on the director's renderer: later draws go into the target.
    void begin();
    /// As begin(), for a snapshot taken while a scene is built: until end(),
    /// the draws may wait in the renderer for pictures still decoding on the
    /// worker instead of stalling this frame (see Renderer::beginTargetWhenReady).
    void beginWhenReady();
    /// begin() followed by a clear to the colour (components 0 to 1, straight).
    void beginWithClear(float r, float g, float b, float a);
    /// Queued: draws go back to the target before begin().
    void end();
    /// Queued: clears the target to the colour now (in queue order).
    void clear(float r, float g, float b, float a);
    /// Queued between begin() and end(): `node` drawn with writes restricted
    /// to the alpha channel (a mask cutting into what the target holds).
    void visitAlphaOnly(Node* node);

    // Drawing at once, in the middle of a frame: the draws go into the target
    // and the renderer's queue runs before the call returns, so the texture
    // holds the result (a paint stroke, a snapshot, a pixel read). What was
    // queued before the call runs first, in order.

    /// The draws `visits` queues (its nodes' `visit()`) into the target, now.
    void drawNow(const std::function<void()>& visits);
    /// `node` into the target, now.
    void drawNow(Node* node);
    /// drawNow into the target cleared to the colour first.
    void drawNowWithClear(float r, float g, float b, float a, const std::function<void()>& visits);
    /// The target cleared to the colour, now.
    void clearNow(float r, float g, float b, float a);

    using SaveCallback = std::function<void(RenderTexture* texture, const std::string& fullPath)>;
    /// Queues writing the target upright as a PNG (`isRGBA`: with alpha) into
    /// the writable directory under `name`, after the draws queued before it.
    /// Once the file is complete, `callback` runs from the main loop at the
    /// start of the next frame. False (logged) for a name that would leave the
    /// writable directory; a failed write is logged and calls nothing.
    bool saveToFile(const std::string& name, bool isRGBA = true, SaveCallback callback = nullptr);

protected:
    RenderTexture() = default;

private:
    /// Begins (cleared to `clearColor` unless null), queues `visits`, ends and
    /// runs the renderer's queue.
    void drawAndRun(const Color4F* clearColor, const std::function<void()>& visits);

    RefPtr<Texture2D> _texture;
    Sprite* _sprite = nullptr;  ///< owned as a child
};

}  // namespace engine
