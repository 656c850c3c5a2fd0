#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

/// One call the game made on the audio engine, stamped with engine time.
struct AudioCall {
    enum class Op {
        PlayEffect,
        StopEffect,
        StopAll,
        PauseAll,
        ResumeAll,
        EffectsVolume,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        MusicVolume,
    };

    double time = 0;  ///< engine time of the call, seconds
    Op op = Op::PlayEffect;
    std::string file;   ///< PlayEffect, PlayMusic
    unsigned id = 0;    ///< PlayEffect (the id returned), StopEffect
    bool loop = false;  ///< PlayEffect, PlayMusic
    float value = 0;    ///< PlayEffect: gain; EffectsVolume, MusicVolume: the volume asked for
    float pitch = 1;    ///< PlayEffect
    float pan = 0;      ///< PlayEffect
};

const char* audioOpName(AudioCall::Op op);

/// The audio backend of tests and replays: plays nothing, records every call
/// and models what would be heard. An effect plays until stopped or, when not
/// looping, until its length has passed in engine time: the catalog's length
/// for that sound, else one second. Background music is modelled the same way.
/// Paused sounds keep their place (their clock stops) and count as playing.
class HeadlessAudio : public AudioBackend {
public:
    using Observer = std::function<void(const AudioCall&)>;

    /// Every call so far, oldest first.
    const std::vector<AudioCall>& calls() const { return _calls; }
    /// Forgets the recorded calls (not what is playing).
    void clear() { _calls.clear(); }
    /// Called with each call as it is recorded; an empty function removes it.
    void setObserver(Observer observer) { _observer = std::move(observer); }

    /// Ids of the effects that are playing now, in the order they started.
    std::vector<unsigned> getPlayingEffects() const;
    /// The music file last started (also once it stopped), or "".
    const std::string& getBackgroundMusicFile() const { return _musicFile; }

    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return _effectsVolume; }
    bool isEffectPlaying(unsigned id) const override;

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return _musicVolume; }
    bool isBackgroundMusicPlaying() const override;

private:
    /// The playback clock of one sound.
    struct Playback {
        bool loop = false;
        double length = 1;
        double playedBefore = 0;  ///< seconds heard before the current run
        double runStart = 0;      ///< engine time the current run began
        bool paused = false;

        double elapsed(double now) const;
        bool isOver(double now) const { return !loop && elapsed(now) >= length; }
        void pause(double now);
        void resume(double now);
    };

    Playback startPlayback(const std::string& file, bool loop) const;
    void record(AudioCall call);

    std::vector<AudioCall> _calls;
    Observer _observer;
    std::map<unsigned, Playback> _effects;
    unsigned _nextId = 1;
    float _effectsVolume = 1;
    std::string _musicFile;
    Playback _music;
    bool _musicActive = false;
    float _musicVolume = 1;
};

}  // namespace engine
