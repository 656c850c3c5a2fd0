/*
 * Each call becomes a log entry, and each sound started becomes a small clock measured in engine
 * time. Nothing ticks in between: whether a sound still plays is worked out when asked, by
 * comparing its elapsed seconds with its length. Playing sets a clock going, pausing and resuming
 * stop and restart it, and stopping drops an effect's clock or marks the music inactive. Every
 * method changes its state before it records the call, so an observer that queries the backend
 * sees the result of the call it is told about.
 */
#include "engine/audio/HeadlessAudio.h"

#include <algorithm>

#include "engine/assets/AssetCatalog.h"
#include "engine/base/Clock.h"

namespace engine {
namespace {

constexpr double kDefaultLength = 1.0;

float clampVolume(float volume) {
    return std::clamp(volume, 0.0f, 1.0f);
}

AudioCall callOf(AudioCall::Op op, unsigned id = 0) {
    AudioCall call;
    call.op = op;
    call.id = id;
    return call;
}

AudioCall volumeCall(AudioCall::Op op, float volume) {
    AudioCall call = callOf(op);
    call.value = volume;
    return call;
}

}  // namespace

const char* audioOpName(AudioCall::Op op) {
    using Op = AudioCall::Op;
    switch (op) {
        case Op::PlayEffect:
            return "PlayEffect";
        case Op::StopEffect:
            return "StopEffect";
        case Op::StopAll:
            return "StopAll";
        case Op::PauseAll:
            return "PauseAll";
        case Op::ResumeAll:
            return "ResumeAll";
        case Op::EffectsVolume:
            return "EffectsVolume";
        case Op::PlayMusic:
            return "PlayMusic";
        case Op::StopMusic:
            return "StopMusic";
        case Op::PauseMusic:
            return "PauseMusic";
        case Op::ResumeMusic:
            return "ResumeMusic";
        case Op::MusicVolume:
            return "MusicVolume";
    }
    // Reached only by a value outside the enumerators, as every one of them returns above.
    return "?";
}

// Adds the current run to the seconds banked by earlier pauses: with playedBefore 2, runStart 10
// and now 13 the result is 5. While paused, runStart is stale and is left out.
double HeadlessAudio::Playback::elapsed(double now) const {
    // A test may set the clock back; a sound never un-plays.
    const double running = paused ? 0 : std::max(0.0, now - runStart);
    return playedBefore + running;
}

void HeadlessAudio::Playback::pause(double now) {
    if (paused) {
        return;
    }
    // Must come before the flag is set, because elapsed() ignores the current run once paused is
    // true.
    playedBefore = elapsed(now);
    paused = true;
}

void HeadlessAudio::Playback::resume(double now) {
    // Without this return, resuming a running sound would move runStart to now and lose the
    // seconds heard since the run began.
    if (!paused) {
        return;
    }
    runStart = now;
    paused = false;
}

HeadlessAudio::Playback HeadlessAudio::startPlayback(const std::string& file, bool loop) const {
    Playback playback;
    playback.loop = loop;
    playback.runStart = engineTime();
    // `find` rather than `peek`: a sound missing from the catalog is worth a report.
    const CatalogEntry* entry = AssetCatalog::instance().find(file);
    // An entry of another kind or without a positive duration falls back to the default; a length
    // of 0 would make a non-looping sound over at once.
    if (entry != nullptr && entry->kind == AssetKind::Sound && entry->duration > 0) {
        playback.length = entry->duration;
    } else {
        playback.length = kDefaultLength;
    }
    return playback;
}

void HeadlessAudio::record(AudioCall call) {
    call.time = engineTime();
    _calls.push_back(call);
    // The local copy: an observer that plays a sound would move `_calls` under a reference.
    if (_observer) {
        _observer(call);
    }
}

std::vector<unsigned> HeadlessAudio::getPlayingEffects() const {
    std::vector<unsigned> ids;
    const double now = engineTime();
    // Ids count up and the map is sorted by id, so this walk gives starting order. Finished
    // effects can still be in the map, hence the isOver check.
    for (const auto& [id, playback] : _effects) {
        if (!playback.isOver(now)) {
            ids.push_back(id);
        }
    }
    return ids;
}

unsigned HeadlessAudio::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                   float gain) {
    const double now = engineTime();
    // Finished effects are dropped here, when the next one starts, which keeps the map from
    // growing with every sound played.
    std::erase_if(_effects, [now](const auto& item) { return item.second.isOver(now); });
    const unsigned id = _nextId++;
    _effects.emplace(id, startPlayback(file, loop));
    AudioCall call = callOf(AudioCall::Op::PlayEffect, id);
    call.file = file;
    call.loop = loop;
    call.value = gain;
    call.pitch = pitch;
    call.pan = pan;
    record(std::move(call));
    return id;
}

void HeadlessAudio::stopEffect(unsigned id) {
    // Erasing an unknown or finished id does nothing, yet the call is still recorded.
    _effects.erase(id);
    record(callOf(AudioCall::Op::StopEffect, id));
}

void HeadlessAudio::stopAllEffects() {
    _effects.clear();
    record(callOf(AudioCall::Op::StopAll));
}

void HeadlessAudio::pauseAllEffects() {
    const double now = engineTime();
    for (auto& [id, playback] : _effects) {
        playback.pause(now);
    }
    record(callOf(AudioCall::Op::PauseAll));
}

void HeadlessAudio::resumeAllEffects() {
    const double now = engineTime();
    for (auto& [id, playback] : _effects) {
        playback.resume(now);
    }
    record(callOf(AudioCall::Op::ResumeAll));
}

void HeadlessAudio::setEffectsVolume(float volume) {
    // The clamped volume is kept but the requested one is logged: 1.5 is stored as 1.0 and
    // recorded as 1.5.
    _effectsVolume = clampVolume(volume);
    record(volumeCall(AudioCall::Op::EffectsVolume, volume));
}

bool HeadlessAudio::isEffectPlaying(unsigned id) const {
    const auto it = _effects.find(id);
    return it != _effects.end() && !it->second.isOver(engineTime());
}

void HeadlessAudio::playBackgroundMusic(const std::string& file, bool loop) {
    _musicFile = file;
    // A fresh clock replaces the old one, so new music starts unpaused from zero even if the
    // previous piece was paused.
    _music = startPlayback(file, loop);
    _musicActive = true;
    AudioCall call = callOf(AudioCall::Op::PlayMusic);
    call.file = file;
    call.loop = loop;
    record(std::move(call));
}

void HeadlessAudio::stopBackgroundMusic() {
    // The clock and file name stay, so a later resume restarts the clock but the music does not
    // count as playing until it is started again.
    _musicActive = false;
    record(callOf(AudioCall::Op::StopMusic));
}

void HeadlessAudio::pauseBackgroundMusic() {
    _music.pause(engineTime());
    record(callOf(AudioCall::Op::PauseMusic));
}

void HeadlessAudio::resumeBackgroundMusic() {
    _music.resume(engineTime());
    record(callOf(AudioCall::Op::ResumeMusic));
}

void HeadlessAudio::setBackgroundMusicVolume(float volume) {
    _musicVolume = clampVolume(volume);
    record(volumeCall(AudioCall::Op::MusicVolume, volume));
}

bool HeadlessAudio::isBackgroundMusicPlaying() const {
    // The flag also covers the time before any music: a default Playback has length 1 and would
    // otherwise count as playing at engine time 0.5.
    return _musicActive && !_music.isOver(engineTime());
}

}  // namespace engine
