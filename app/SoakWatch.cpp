/*
 * Judges after each soak event whether the running scene still behaves, and gathers the points
 * where the next touches can go. Two callbacks feed it between checks: the audio observer notes
 * looping effects, and the log sink keeps the first line about an unknown asset. Each check then
 * walks the node tree and compares the frame count and engine time with what earlier checks left
 * in the members. It returns at the first problem, so the order of the tests decides which one is
 * reported.
 */
#include "app/SoakWatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/HeadlessAudio.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace tendwell::app {
namespace {

// Matched against the very start of a log line, so it has to agree with the logged wording to the
// letter.
constexpr const char* kUnknownAsset = "asset not in catalog: ";
/// Nodes larger than this (backgrounds, panels) are no target of their own.
constexpr float kLargestTarget = 500;
constexpr float kSmallestTarget = 4;

std::string nodeLabel(const engine::Node& node) {
    const std::string& name = node.getName();
    return name.empty() ? "node (unnamed)" : "node " + name;
}

/// What is wrong with a node's own geometry, or "".
std::string geometryProblem(const engine::Node& node) {
    struct Value {
        const char* what;
        float value;
    };
    const Value values[] = {
        {"scale x", node.getScaleX()},           {"scale y", node.getScaleY()},
        {"rotation x", node.getRotationSkewX()}, {"rotation y", node.getRotationSkewY()},
        {"position x", node.getPosition().x},    {"position y", node.getPosition().y},
    };
    // Infinities fail here as well as nan, and the first bad value in the order of the table is
    // the one named.
    for (const Value& v : values) {
        if (!std::isfinite(v.value)) {
            char text[32];
            std::snprintf(text, sizeof text, "%g", static_cast<double>(v.value));
            return nodeLabel(node) + ": " + v.what + " is " + text;
        }
    }
    return "";
}

}  // namespace

SoakWatch::SoakWatch(engine::HeadlessAudio& audio) : _audio(audio) {
    _audio.setObserver([this](const engine::AudioCall& call) {
        if (call.op == engine::AudioCall::Op::PlayEffect && call.loop) {
            _loops[call.id] = call.file;
        }
    });
    _logSink = engine::addLogSink([this](const std::string& line) {
        // Only the first such line is kept and nothing clears it, so every later check returns it
        // again.
        if (_unknownAsset.empty() && line.rfind(kUnknownAsset, 0) == 0) {
            _unknownAsset = line;
        }
    });
}

// Both callbacks capture this, so they have to be removed before the members they write to are
// gone.
SoakWatch::~SoakWatch() {
    engine::removeLogSink(_logSink);
    _audio.setObserver(nullptr);
}

void SoakWatch::surveyNode(const engine::Node& node, bool parentShown, SceneSurvey& survey) {
    if (survey.brokenNode.empty()) {
        survey.brokenNode = geometryProblem(node);
    }
    // A hidden or fully transparent node takes its whole subtree out of the targets, but the walk
    // still goes down there, so broken geometry is found in hidden nodes too.
    const bool shown = parentShown && node.isVisible() && node.getOpacity() > 0;
    const engine::Size size = node.getContentSize();
    // The limits apply to the content size, before any scale: a 300 x 100 node gives its centre
    // (150, 50) in world space, a 600 x 100 one gives nothing, though its children may.
    if (shown && size.width >= kSmallestTarget && size.height >= kSmallestTarget &&
        size.width <= kLargestTarget && size.height <= kLargestTarget) {
        const engine::Vec2 centre =
            node.convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        // A broken ancestor can spoil the centre of a node whose own values are all finite.
        if (std::isfinite(centre.x) && std::isfinite(centre.y)) {
            survey.targets.push_back(centre);
        }
    }
    for (const engine::Node* child : node.getChildren()) {
        surveyNode(*child, shown, survey);
    }
}

SceneSurvey SoakWatch::survey() {
    SceneSurvey result;
    if (!engine::Director::hasInstance()) {
        return result;
    }
    if (const engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
        surveyNode(*scene, true, result);
    }
    return result;
}

std::string SoakWatch::check(bool touchHeld, bool inBackground, SceneSurvey& surveyOut) {
    surveyOut = survey();
    // Only what plays now matters; a long soak would otherwise pile up every call.
    _audio.clear();
    if (!_unknownAsset.empty()) {
        return _unknownAsset;
    }
    if (!surveyOut.brokenNode.empty()) {
        return surveyOut.brokenNode;
    }
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene() == nullptr) {
        return "no scene is running";
    }
    if (inBackground) {
        // Away, sounds are paused and the clock may run on.
        _deadSince = -1;
        // Both counts start afresh after the return, so time spent away is not held against the
        // scene.
        _looseSince.clear();
        return "";
    }
    const unsigned long long frames = director->getTotalFrames();
    // Between two checks in the foreground at least one frame has to run. The stored count starts
    // at 0, so a first check before any frame fails as well.
    if (frames == _lastFrames) {
        return "the frame loop stopped (frame " + std::to_string(frames) + ")";
    }
    _lastFrames = frames;

    const double now = engine::engineTime();
    if (director->getEventDispatcher()->acceptsTouches()) {
        _deadSince = -1;
    } else if (_deadSince < 0) {
        // The first refusal only starts the count. If it is seen at 10.0 s, a check at 16.0 s
        // still passes and one at 16.1 s fails, unless touches were accepted at a check in
        // between.
        _deadSince = now;
    } else if (now - _deadSince > kDeadScreenSeconds) {
        char text[96];
        std::snprintf(text, sizeof text, "the screen takes no touch for %.1f s", now - _deadSince);
        return text;
    }

    const std::vector<unsigned> playing = _audio.getPlayingEffects();
    const auto stopped = [&playing](const auto& entry) {
        return std::find(playing.begin(), playing.end(), entry.first) == playing.end();
    };
    // Ended loops leave both maps before any timing, so they can neither fail the check nor keep
    // hasLooseLoop true.
    std::erase_if(_loops, stopped);
    std::erase_if(_looseSince, stopped);
    for (const auto& [id, file] : _loops) {
        // try_emplace keeps the earliest time. A loop first heard loose at 20.0 s fails a check at
        // 23.5 s even if a finger is down by then.
        if (!touchHeld)
            _looseSince.try_emplace(id, now);
        const auto loose = _looseSince.find(id);
        if (loose != _looseSince.end() && now - loose->second > kLooseLoopSeconds) {
            char since[64];
            std::snprintf(since, sizeof since, "%.1f s", now - loose->second);
            return "looping sound " + file + " (id " + std::to_string(id) +
                   ") plays on with no touch for " + since;
        }
    }
    return "";
}

}  // namespace tendwell::app
