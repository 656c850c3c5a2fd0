#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/input/EventListener.h"

namespace engine {

/// Bits of the drawing surface the application asks for before it exists.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

enum class ResolutionPolicy { EXACT_FIT };

/// The render view: the frame (the surface in pixels) and the design area
/// stretched over it. Platforms feed input through it in view pixels.
class GLView : public Ref {
public:
    static GLView* create(const std::string& name);
    static GLView* createWithRect(const std::string& name, const Rect& rect);

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    const std::string& getViewName() const { return _name; }
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return _frameSize; }
    /// Exact fit: x and y are scaled independently, no borders.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return _designSize; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    /// View pixels (origin top-left) to design units (origin bottom-left).
    Vec2 viewToDesign(const Vec2& pixels) const;

    // Input from the platform, in view pixels.
    void handleTouchBegin(int id, float x, float y);
    void handleTouchMove(int id, float x, float y);
    void handleTouchEnd(int id, float x, float y);
    void handleTouchCancel(int id, float x, float y);
    void handleKey(KeyCode code, bool pressed);

    /// Asked by the platform whether the user closed the view.
    bool windowShouldClose() const { return _shouldClose; }
    void end() { _shouldClose = true; }

protected:
    GLView() = default;

private:
    void updateScale();

    std::string _name;
    Size _frameSize{768, 1024};
    Size _designSize{768, 1024};
    float _scaleX = 1;
    float _scaleY = 1;
    bool _shouldClose = false;
};

}  // namespace engine
