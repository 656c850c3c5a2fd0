#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioEngine.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

/// The desktop audio backend on SDL2_mixer. Effects are decoded once per file
/// (mp3, ogg, wav, looked up through FileUtils) and played on one of 32 mixer
/// channels; an effect id stays valid until its channel is reused. A name
/// with no file plays a generated tone (a click, a chime or a soft loop; a
/// calm tune for music), logged once; an undecodable file is logged once and
/// plays as silence. Pitch is not
/// supported and ignored; pan runs from -1 (left) to 1 (right).
/// Only one SdlAudio may exist at a time: the mixer is process-wide.
class SdlAudio : public AudioBackend {
public:
    static constexpr int kChannelCount = 32;

    /// Opens the default audio device; null (logged) when there is none, in
    /// which case the caller keeps the headless backend and runs silent.
    static std::unique_ptr<SdlAudio> open();
    ~SdlAudio() override;

    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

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
    /// What one mixer channel was last asked to play.
    struct Channel {
        unsigned id = 0;
        bool loop = false;
        float gain = 1;
    };

    SdlAudio() = default;
    /// Starts SDL's audio and the mixer; "" or why there is no sound.
    static std::string openMixer();

    Mix_Chunk* chunkFor(const std::string& file, bool loop);
    /// The generated stand-in for a sound without a file.
    Mix_Chunk* toneFor(const std::string& file, bool loop);
    _Mix_Music* loadMusic(const std::string& file);
    /// The stand-in's length the catalog gives (1 s when it says nothing).
    static float catalogSeconds(const std::string& file);
    int channelOf(unsigned id) const;
    /// A free channel, else the one whose effect gives way first.
    int chooseChannel() const;
    void applyVolume(int channel) const;
    void freeMusic();

    std::unordered_map<std::string, Mix_Chunk*> _chunks;  ///< null: undecodable
    std::unordered_map<std::string, Mix_Chunk*> _tones;   ///< by name, and whether looped
    std::unordered_set<std::string> _announcedTones;
    std::vector<Channel> _channels = std::vector<Channel>(kChannelCount);
    unsigned _nextId = 1;
    float _effectsVolume = 1;

    _Mix_Music* _music = nullptr;
    std::string _musicFile;
    std::unordered_set<std::string> _badMusicFiles;
    std::vector<uint8_t> _generatedMusic;
    float _musicVolume = 1;
};

}  // namespace engine
