#pragma once

#include "engine/platform/Application.h"

namespace tendwell::app {

/// The application the program runs until the game's own takes its place:
/// it lays out the design area like the game (portrait 768 x 1024 for a
/// portrait frame) and runs the demo scene.
class DemoApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    /// Stops the frame loop and pauses all sound.
    void applicationDidEnterBackground() override;
    /// Restarts the frame loop and resumes all sound.
    void applicationWillEnterForeground() override;
};

}  // namespace tendwell::app
