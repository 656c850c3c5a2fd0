#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {
class HeadlessAudio;
class Node;
}  // namespace engine

namespace tendwell::app {

/// What a soak learns of the running scene in one walk over its nodes:
/// where a child would touch (the centres of the smaller visible nodes:
/// tools, patients, buttons) and the first node whose geometry is broken.
struct SceneSurvey {
    std::vector<engine::Vec2> targets;
    /// "" or what is wrong, e.g. "node Tool_Thumb: scale x is nan".
    std::string brokenNode;
};

/// The things that must hold after every event of a soak: the frame loop
/// goes on, no asset outside the catalog is asked for, no looping sound is
/// left playing after a release, the scene does not keep its input off for
/// long, no node's scale, rotation or position goes non-finite. Listens to
/// the log while it lives.
class SoakWatch {
public:
    /// Seconds the running scene may refuse every touch before it counts as
    /// a dead screen (its longest animations take about two).
    static constexpr float kDeadScreenSeconds = 6;
    /// Seconds a looping sound may play on once it has been heard with no
    /// finger down: a scene may let one run out after the release (the
    /// oxygen mask hisses on the mouth for about two). Touches in between
    /// do not start the count again, so that a loop left behind cannot hide
    /// behind the next drags.
    static constexpr float kLooseLoopSeconds = 3;

    /// Observes `audio` (its recorded calls are dropped as they are seen).
    explicit SoakWatch(engine::HeadlessAudio& audio);
    ~SoakWatch();
    SoakWatch(const SoakWatch&) = delete;
    SoakWatch& operator=(const SoakWatch&) = delete;

    /// Walks the running scene: its touch targets and broken geometry.
    static SceneSurvey survey();
    static void surveyNode(const engine::Node& node, bool parentShown, SceneSurvey& survey);

    /// Checks after one event. `touchHeld` is true while a finger stays down
    /// (between a down and its up), `inBackground` while the app is away.
    /// Returns "" when everything holds, else what went wrong; `survey` is
    /// the walk it made.
    std::string check(bool touchHeld, bool inBackground, SceneSurvey& survey);
    /// True while a looping sound heard with no finger down plays on, not
    /// yet for long enough to fail: the soak gives its last event the time
    /// to show whether the loop runs out.
    bool hasLooseLoop() const { return !_looseSince.empty(); }

private:
    engine::HeadlessAudio& _audio;
    /// Looping effects started, by id, with their files.
    std::map<unsigned, std::string> _loops;
    /// When each playing loop was first heard with no finger down, by id.
    std::map<unsigned, double> _looseSince;
    int _logSink = 0;
    std::string _unknownAsset;
    unsigned long long _lastFrames = 0;
    double _deadSince = -1;
};

}  // namespace tendwell::app
