#pragma once

#include <memory>
#include <string>

namespace engine {

/// What the game hears: sound effects with ids and one background music.
/// Implemented by a headless recorder and by the desktop mixer.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Starts an effect; returns its non-zero id (also for a missing file,
    /// which stays silent).
    virtual unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                                float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;
    virtual bool isEffectPlaying(unsigned id) const = 0;

    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() const = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
};

/// The process-wide audio backend (headless until a platform installs another).
class AudioEngine {
public:
    /// The current backend; a new HeadlessAudio when none is installed.
    static AudioBackend& get();
    /// Installs `backend` and destroys the previous one (null: back to a
    /// fresh HeadlessAudio on the next `get`).
    static void setBackend(std::unique_ptr<AudioBackend> backend);
};

}  // namespace engine
