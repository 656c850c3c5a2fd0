/*
 * Turns callbacks from the audio, the host, the log, file writes and the director into text lines
 * on one stream. attach installs the five listeners, which all end in write, and detach takes them
 * away again. Audio and host events bring their own time, while the others are stamped with the
 * engine time at which the callback runs.
 */
#include "app/TraceRecorder.h"

#include "engine/audio/HeadlessAudio.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HeadlessHostBridge.h"
#include "engine/scene/Scene.h"

namespace tendwell::app {
namespace {

using Op = engine::AudioCall::Op;

// The format must take exactly one double; a result longer than 31 characters is cut.
std::string formatted(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// One event is one line, whatever the text holds.
std::string oneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // A line feed becomes a backslash and an n, so a log text of two lines still takes one
        // line of the trace.
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string audioEvent(const engine::AudioCall& call) {
    switch (call.op) {
        case Op::PlayEffect:
            return "sound play " + call.file + " id=" + std::to_string(call.id) +
                   " loop=" + (call.loop ? "1" : "0");
        case Op::StopEffect:
            return "sound stop " + std::to_string(call.id);
        case Op::StopAll:
            return "sound stopall";
        case Op::PauseAll:
            return "sound pause";
        case Op::ResumeAll:
            return "sound resume";
        case Op::EffectsVolume:
            return "volume effects " + formatted("%.2f", call.value);
        case Op::PlayMusic:
            return "music play " + call.file;
        case Op::StopMusic:
            return "music stop";
        case Op::PauseMusic:
            return "music pause";
        case Op::ResumeMusic:
            return "music resume";
        case Op::MusicVolume:
            return "volume music " + formatted("%.2f", call.value);
    }
    // The switch has no default, so a compiler that checks enum switches can point out an op added
    // without a case. Such an op ends up here and is written by its name.
    return std::string("sound ") + engine::audioOpName(call.op);
}

}  // namespace

TraceRecorder::TraceRecorder(std::FILE* out) : _out(out) {}

TraceRecorder::~TraceRecorder() {
    detach();
}

void TraceRecorder::attach(engine::HeadlessAudio& audio, engine::HeadlessHostBridge& host) {
    // Attaching again first lets go of the earlier audio and host, which would otherwise go on
    // calling this recorder.
    detach();
    _audio = &audio;
    _host = &host;
    audio.setObserver([this](const engine::AudioCall& call) { onAudio(call); });
    host.setObserver([this](const engine::HostRequest& request) { onHost(request); });
    _logSink = engine::addLogSink(
        [this](const std::string& line) { write(engine::engineTime(), "log " + line); });
    engine::FileUtils::setWriteObserver(
        [this](const std::string& fullPath) { onFileWritten(fullPath); });
    engine::Director::getInstance()->setSceneObserver([this](engine::Scene* scene) {
        // A null scene and a scene without a name are both written as "(unnamed)".
        const std::string name = scene != nullptr ? scene->getSceneName() : "";
        write(engine::engineTime(), "scene " + (name.empty() ? std::string("(unnamed)") : name));
    });
}

// Can be called repeatedly: each part is reset once released, so the destructor may follow an
// explicit detach.
void TraceRecorder::detach() {
    if (_audio != nullptr) {
        _audio->setObserver(nullptr);
        _audio = nullptr;
    }
    if (_host != nullptr) {
        _host->setObserver(nullptr);
        _host = nullptr;
    }
    // The log sink's id also stands for the file and scene observers, which have no handle of
    // their own; 0 means that none of the three is installed.
    if (_logSink != 0) {
        engine::removeLogSink(_logSink);
        _logSink = 0;
        engine::FileUtils::setWriteObserver(nullptr);
        // The director may be gone before the recorder is, so its existence is checked first.
        if (engine::Director::hasInstance()) {
            engine::Director::getInstance()->setSceneObserver(nullptr);
        }
    }
}

void TraceRecorder::write(double time, const std::string& event) {
    // Time 2.5 with the event "music stop" gives "2.500 music stop".
    std::fprintf(_out, "%.3f %s\n", time, oneLine(event).c_str());
}

void TraceRecorder::onAudio(const engine::AudioCall& call) {
    write(call.time, audioEvent(call));
}

void TraceRecorder::onHost(const engine::HostRequest& request) {
    write(request.time, "host " + request.methodName);
}

void TraceRecorder::onFileWritten(const std::string& fullPath) {
    const std::string& writable = engine::FileUtils::instance().getWritablePath();
    // Pictures the replay itself takes go elsewhere and are not the game's doing.
    if (fullPath.size() > writable.size() && fullPath.rfind(writable, 0) == 0) {
        // With the writable path "/data/", a write to "/data/save/a.txt" is traced as "file
        // save/a.txt". The size test drops a path equal to the directory itself, which would leave
        // no name.
        write(engine::engineTime(), "file " + fullPath.substr(writable.size()));
    }
}

}  // namespace tendwell::app
