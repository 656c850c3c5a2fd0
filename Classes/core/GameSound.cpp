/*
 * Passes effect requests to the audio engine and turns the two global switches into volumes. Each
 * toggle flips its switch and then runs the matching apply method, so the volume and the returned
 * picture name come from the same value.
 */
#include "core/GameSound.h"

#include "core/GameState.h"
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

const char* GameSound::applySoundSwitch() {
    // The switch is true when muted, hence 0 on the true branch.
    AudioEngine::get().setEffectsVolume(isSoundOnOff ? 0.0f : kEffectsVolume);
    return isSoundOnOff ? "mute.png" : "sound.png";
}

const char* GameSound::applyMusicSwitch() {
    AudioEngine::get().setBackgroundMusicVolume(isMusicOnOff ? 0.0f : kMusicVolume);
    return isMusicOnOff ? "musicoff.png" : "musicon.png";
}

const char* GameSound::toggleSoundSwitch() {
    isSoundOnOff = !isSoundOnOff;
    return applySoundSwitch();
}

const char* GameSound::toggleMusicSwitch() {
    isMusicOnOff = !isMusicOnOff;
    return applyMusicSwitch();
}
