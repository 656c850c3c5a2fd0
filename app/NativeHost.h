#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <thread>

#include "app/HostPixels.h"
#include "engine/platform/AppLifecycle.h"

namespace tendwell::app {

/// The game as the host activity runs it through the native entry points:
/// the surface, frames drawn into the host's pixels, touches by pointer id,
/// the back key, pause and resume and low memory. Every call comes on the
/// host's render thread, the thread that began the session; a call from any
/// other thread is refused (logged) without touching the game.
class NativeHost {
public:
    enum class TouchPhase { Down, Move, Up, Cancel };

    /// The one the entry points drive.
    static NativeHost& instance();

    /// A new engine initialisation: the session before it ends (its scenes
    /// released while its application object still lives), the asset
    /// sources are forgotten, and the calling thread becomes the game's.
    void begin();
    /// Ends the session: the running scene and the engine's services go.
    void end();

    /// True on the thread that began the session; otherwise logs
    /// "ENTRY refused: not on the render thread" and answers false.
    bool isOnGameThread(const char* entry) const;

    /// The directory the game writes into (settings, the saved picture),
    /// with the catalog's placeholders behind whatever the assets lack.
    /// False (logged) when it cannot be made.
    bool setWritableDirectory(const std::string& path);
    /// Asset files from a folder (the desktop). False (logged) for a path
    /// that is not a directory.
    bool addAssetFolder(const std::string& path);
    /// Random numbers from a fixed seed, so that a run can be repeated.
    void setRandomSeed(uint64_t seed);

    /// The surface exists or changed size (pixels): the first one launches
    /// the application made by the native entry point; later ones only
    /// resize. False when there is nothing to launch or the launch fails.
    bool surfaceChanged(int width, int height);
    bool isLaunched() const;

    /// Runs one frame of `seconds` (none while paused) and draws it into
    /// `pixels`. False, leaving the pixels alone, before the launch or for
    /// pixels that cannot hold a frame.
    bool stepFrame(float seconds, const HostPixels& pixels);

    /// A touch in surface pixels (origin top-left).
    void touch(TouchPhase phase, int pointerId, float x, float y);
    /// The back key, pressed and released.
    void backKey();
    /// The host lost the screen: the game's clock and sounds stop.
    void pause();
    /// The host got the screen back: the game goes on from where it stopped.
    void resume();
    /// The system is short of memory: pictures no node shows are dropped.
    void lowMemory();

private:
    std::optional<engine::AppLifecycle> _lifecycle;
    std::thread::id _gameThread;
};

}  // namespace tendwell::app
