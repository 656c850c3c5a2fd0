#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

/// A picture on the screen. Its content size is its texture's (or texture
/// rectangle's) size; anchor (0.5, 0.5). The picture is multiplied by the
/// sprite's colour and opacity.
class Sprite : public Node {
public:
    /// A sprite without picture (size 0 x 0).
    static Sprite* create();
    /// A sprite of the picture `name` (through the texture cache). A name that
    /// is neither a file nor in the catalog gives an empty sprite.
    static Sprite* create(const std::string& name);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& textureRect,
                                     bool rotated = false);

    bool init() override;
    bool initWithFile(const std::string& name);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& textureRect, bool rotated);

    /// Sets the picture by name; the content size becomes the new picture's.
    void setTexture(const std::string& name);
    /// Sets the texture; the texture rectangle and content size become the
    /// whole texture's.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture.get(); }
    /// The name the current picture was set by ("" for a plain texture).
    const std::string& getTextureName() const { return _textureName; }

    /// Part of the texture, in texels (y down from the first row); the content
    /// size becomes the rectangle's size.
    void setTextureRect(const Rect& rect, bool rotated = false);
    const Rect& getTextureRect() const { return _textureRect; }
    bool isTextureRectRotated() const { return _textureRectRotated; }

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    /// Sprites drawn through a shared batch (never in this engine; kept for
    /// callers that ask).
    bool isBatched() const { return false; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    Sprite();

private:
    RefPtr<Texture2D> _texture;
    std::string _textureName;
    Rect _textureRect;
    bool _textureRectRotated = false;
    bool _flippedX = false;
    bool _flippedY = false;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
