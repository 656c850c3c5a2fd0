/*
 * Swaps a headless run's clock, randomness, audio and host into engine-wide state, and clears the
 * backends again on destruction. Because that state is shared, two sessions must not overlap.
 */
#include "app/HeadlessSession.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/HeadlessHostBridge.h"

namespace tendwell::app {

HeadlessSession::HeadlessSession(uint64_t seed, std::FILE* traceOut) {
    engine::Director::reset();
    engine::setEngineTime(0);
    engine::setRandomSource(std::make_unique<engine::SeededRandom>(seed));
    auto audio = std::make_unique<engine::HeadlessAudio>();
    auto host = std::make_unique<engine::HeadlessHostBridge>();
    // Taken before ownership moves to the audio engine below, which leaves the local pointer
    // empty. The recorder is attached before the moves for the same reason.
    _audio = audio.get();
    if (traceOut != nullptr) {
        _trace = std::make_unique<TraceRecorder>(traceOut);
        _trace->attach(*audio, *host);
    }
    engine::AudioEngine::setBackend(std::move(audio));
    engine::setHostBridge(std::move(host));
    // The log goes into the trace; on the console too it would only repeat it.
    engine::setLogToStderr(false);
}

HeadlessSession::~HeadlessSession() {
    if (_trace) {
        _trace->detach();
    }
    // The director is reset while the host and audio backends are still installed, so whatever its
    // teardown calls still finds them.
    engine::Director::reset();
    engine::setHostBridge(nullptr);
    engine::AudioEngine::setBackend(nullptr);
    engine::setRandomSource(nullptr);
    engine::setLogToStderr(true);
}

}  // namespace tendwell::app
