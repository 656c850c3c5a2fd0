#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class Texture2D;
}

/// A node that, when drawn, reads one pixel back from whatever target the
/// renderer draws into at that point of its queue.
class HitDetectHelperNode : public engine::Node {
public:
    static HitDetectHelperNode* create();

    void draw(engine::Renderer& renderer, const engine::AffineTransform& transform) override;

    virtual bool getPixelRead() const { return _pixelRead; }
    virtual void setPixelRead(bool read) { _pixelRead = read; }
    virtual const engine::Vec2& getPixelPoint() const { return _pixelPoint; }
    virtual void setPixelPoint(const engine::Vec2& point) { _pixelPoint = point; }

    /// The pixel read back (premultiplied red, green, blue, alpha).
    const engine::Color4B& getPixelValue() const { return _pixelValue; }
    /// Back to "nothing read": all zero, not read.
    void resetPixel();

private:
    HitDetectHelperNode() = default;
    void readPixel(const engine::Texture2D& target);

    engine::Color4B _pixelValue;
    bool _pixelRead = false;
    engine::Vec2 _pixelPoint;
};
