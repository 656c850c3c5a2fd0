#pragma once

#include "app/ScriptTarget.h"

namespace engine {
class SdlWindowLoop;
class SdlEventInjector;
}  // namespace engine

namespace tendwell::app {

/// Script input for the real window: each command becomes SDL events in the
/// window's queue (so it takes the player's path through the backend), and
/// frames run at the window's own pace.
class WindowScriptTarget : public ScriptTarget {
public:
    explicit WindowScriptTarget(engine::SdlWindowLoop& loop);

    void touchDown(engine::Vec2 point) override;
    void touchMove(engine::Vec2 point) override;
    void touchUp(engine::Vec2 point) override;
    void backKey() override;
    void enterBackground() override;
    void enterForeground() override;
    bool advanceFrame() override;

private:
    /// An injector for the design size in use now (the game may change it).
    engine::SdlEventInjector injector() const;

    engine::SdlWindowLoop& _loop;
};

}  // namespace tendwell::app
