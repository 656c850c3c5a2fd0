#pragma once

#include "app/ScriptTarget.h"

namespace engine {
class AppLifecycle;
}

namespace tendwell::app {

/// Script input straight into a headless engine; every frame is exactly
/// 1/60 s, so a run is the same each time.
class HeadlessScriptTarget : public ScriptTarget {
public:
    static constexpr float kFrameSeconds = 1.0f / 60;

    explicit HeadlessScriptTarget(engine::AppLifecycle& lifecycle);

    void touchDown(engine::Vec2 point) override;
    void touchMove(engine::Vec2 point) override;
    void touchUp(engine::Vec2 point) override;
    void backKey() override;
    void enterBackground() override;
    void enterForeground() override;
    bool advanceFrame() override;

private:
    /// View pixels (origin top-left) of a design point.
    engine::Vec2 toView(engine::Vec2 point) const;

    engine::AppLifecycle& _lifecycle;
};

}  // namespace tendwell::app
