#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "app/TraceRecorder.h"

namespace engine {
class HeadlessAudio;
}

namespace tendwell::app {

/// Everything a headless run (a replay, a soak) installs into the engine:
/// seeded randomness, engine time from 0, the recording audio and host
/// backends, the log kept off the console. All of it is taken out again on
/// every way out.
class HeadlessSession {
public:
    /// With `traceOut`, every event is written there as a trace (the file
    /// must outlive the session); without, nothing is recorded.
    HeadlessSession(uint64_t seed, std::FILE* traceOut);
    ~HeadlessSession();

    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    /// The audio backend of the session (owned by the audio engine meanwhile).
    engine::HeadlessAudio& audio() const { return *_audio; }

private:
    std::unique_ptr<TraceRecorder> _trace;
    engine::HeadlessAudio* _audio = nullptr;
};

}  // namespace tendwell::app
