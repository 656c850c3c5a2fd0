#include "core/GameSound.h"

#include "engine/audio/AudioEngine.h"

using engine::AudioEngine;

unsigned GameSound::playEffect(const std::string& file, bool loop) {
    return AudioEngine::get().playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

void GameSound::playTap() {
    playEffect(kTapSound);
}

void GameSound::stopEffect(unsigned id) {
    AudioEngine::get().stopEffect(id);
}

void GameSound::stopAllEffects() {
    AudioEngine::get().stopAllEffects();
}

void GameSound::applySoundSwitch(bool muted) {
    AudioEngine::get().setEffectsVolume(muted ? 0.0f : kEffectsVolume);
}

void GameSound::applyMusicSwitch(bool muted) {
    AudioEngine::get().setBackgroundMusicVolume(muted ? 0.0f : kMusicVolume);
}
