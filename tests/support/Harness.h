#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/input/EventListener.h"

namespace engine {
class HeadlessAudio;
class Scene;
class Node;
}  // namespace engine

namespace tendwell::testing {

/// Boots the engine headless for one test: a view of the given frame size,
/// a seeded random source, captured log lines. Time moves only when the test
/// steps frames of 1/60 s. Touches are given in design units.
class Harness {
public:
    struct Options {
        engine::Size frameSize{768, 1024};
        uint64_t seed = 1;
        /// Also echo log lines to stderr.
        bool echoLog = false;
    };

    Harness();
    explicit Harness(const Options& options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    static constexpr float kFrame = 1.0f / 60;

    /// One frame of 1/60 s.
    void step();
    /// `count` frames, of which only the last is drawn: tests look at where
    /// a stretch of frames leads (replays and the soak draw every frame).
    void steps(int count);
    /// As many frames as fit in `seconds` (rounded to the nearest frame),
    /// drawn as steps() draws them.
    void runFor(float seconds);

    /// Runs `scene` as the first scene and steps once so that it is current.
    void runScene(engine::Scene* scene);
    engine::Scene* runningScene() const;
    /// The first child of the running scene of type T (the game's layer).
    template <class T>
    T* layer() const;

    // Touches at design coordinates (origin bottom-left).
    void touchDown(engine::Vec2 point, int id = 0);
    void touchMove(engine::Vec2 point, int id = 0);
    void touchUp(engine::Vec2 point, int id = 0);
    void tap(engine::Vec2 point);
    /// Down at `from`, `moves` moves spread evenly to `to`, one frame apart, up at `to`.
    void drag(engine::Vec2 from, engine::Vec2 to, int moves);

    void key(engine::KeyCode code);
    void keyBack() { key(engine::KeyCode::Back); }

    /// Log lines written since the harness started (or the last clearLog).
    const std::vector<std::string>& logLines() const { return _log; }
    bool logged(const std::string& line) const;
    /// Number of lines equal to `line`.
    int loggedCount(const std::string& line) const;
    void clearLog() { _log.clear(); }

    /// The recording audio backend every test starts with (fresh per harness).
    engine::HeadlessAudio& audio() const;

    /// Asset names asked for that the catalog does not know.
    std::vector<std::string> unknownAssets() const;

    /// Design point to view pixels (origin top-left).
    engine::Vec2 designToView(engine::Vec2 point) const;

private:
    engine::Node* firstLayerChild() const;

    Options _options;
    int _logSink = 0;
    std::vector<std::string> _log;
};

template <class T>
T* Harness::layer() const {
    return dynamic_cast<T*>(firstLayerChild());
}

}  // namespace tendwell::testing
