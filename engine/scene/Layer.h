#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// A full-window node: content size = window size, anchor at the centre, and
/// the position names the bottom-left corner (scale and rotation pivot about
/// the centre).
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

/// A layer filled with one colour.
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    LayerColor() = default;
};

}  // namespace engine
