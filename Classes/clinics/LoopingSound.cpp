/*
 * Starts and stops one looping effect through GameSound, with _id as the shared state: 0 means
 * idle, and stop() clears it so that repeated stops do nothing.
 */
#include "clinics/LoopingSound.h"

#include "core/GameSound.h"

void LoopingSound::start(const std::string& file) {
    stop();
    _id = GameSound::playEffect(file, true);
}

void LoopingSound::startUnlessPlaying(const std::string& file) {
    if (!isPlaying())
        _id = GameSound::playEffect(file, true);
}

void LoopingSound::playWhile(bool on, const std::string& file) {
    if (on) {
        startUnlessPlaying(file);
    } else {
        stop();
    }
}

void LoopingSound::stop() {
    if (_id == 0)
        return;
    GameSound::stopEffect(_id);
    _id = 0;
}
