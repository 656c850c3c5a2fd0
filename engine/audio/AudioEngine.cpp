#include "engine/audio/AudioEngine.h"

#include "engine/audio/HeadlessAudio.h"

namespace engine {
namespace {

std::unique_ptr<AudioBackend>& backend() {
    static std::unique_ptr<AudioBackend> current;
    return current;
}

}  // namespace

AudioBackend& AudioEngine::get() {
    std::unique_ptr<AudioBackend>& current = backend();
    if (!current) {
        current = std::make_unique<HeadlessAudio>();
    }
    return *current;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> replacement) {
    // Null goes back to silence; the next `get` builds a fresh headless backend.
    backend() = std::move(replacement);
}

}  // namespace engine
