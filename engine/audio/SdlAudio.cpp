#include "engine/audio/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/assets/AssetCatalog.h"
#include "engine/audio/ToneSynth.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

// The mixer is one per process; a second backend would fight the first over it.
bool g_mixerOpen = false;

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

Uint8 panLevel(float level) {
    return static_cast<Uint8>(std::lround(std::clamp(level, 0.0f, 1.0f) * 255));
}

/// Holds back what the sound libraries print on standard error while a
/// device is looked for (the system's sound library lists every card it did
/// not find), and hands it to the log when done.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        _held = std::tmpfile();
        _saved = _held != nullptr ? ::dup(STDERR_FILENO) : -1;
        if (_saved >= 0) {
            ::dup2(::fileno(_held), STDERR_FILENO);
        }
    }
    ~QuietStderr() {
        if (_saved >= 0) {
            std::fflush(stderr);
            ::dup2(_saved, STDERR_FILENO);
            ::close(_saved);
            std::rewind(_held);
            char line[512];
            while (std::fgets(line, sizeof line, _held) != nullptr) {
                log("audio: %s", line);
            }
        }
        if (_held != nullptr) {
            std::fclose(_held);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    std::FILE* _held = nullptr;
    int _saved = -1;
};

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open() {
    if (g_mixerOpen) {
        log("audio device already open; keeping silent");
        return nullptr;
    }
    std::string failure;
    {
        // The log keeps the libraries' complaints; the terminal stays quiet.
        const QuietStderr quiet;
        failure = openMixer();
    }
    if (!failure.empty()) {
        log("%s", failure.c_str());
        return nullptr;
    }
    g_mixerOpen = true;
    return std::unique_ptr<SdlAudio>(new SdlAudio());
}

std::string SdlAudio::openMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return std::string("no audio (") + SDL_GetError() + "); running silent";
    }
    const int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    const int decoders = Mix_Init(wanted);
    if ((decoders & wanted) != wanted) {
        std::fprintf(stderr, "some decoders are missing (%s); those files stay silent\n",
                     Mix_GetError());
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        const std::string reason =
            std::string("cannot open an audio device (") + Mix_GetError() + "); running silent";
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return reason;
    }
    Mix_AllocateChannels(kChannelCount);
    // The mixer stamps a paused channel with SDL's tick count and reads 0 as "not paused";
    // the count may have started just now, so a pause in its first millisecond would be lost.
    while (SDL_GetTicks() == 0) {
        SDL_Delay(1);
    }
    return "";
}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    freeMusic();
    for (auto* cache : {&_chunks, &_tones}) {
        for (auto& [file, chunk] : *cache) {
            if (chunk != nullptr) {
                Mix_FreeChunk(chunk);
            }
        }
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_mixerOpen = false;
}

float SdlAudio::catalogSeconds(const std::string& file) {
    const CatalogEntry* entry = AssetCatalog::instance().peek(file);
    return entry != nullptr && entry->kind == AssetKind::Sound ? entry->duration : 1.0f;
}

Mix_Chunk* SdlAudio::chunkFor(const std::string& file, bool loop) {
    const auto cached = _chunks.find(file);
    if (cached != _chunks.end()) {
        return cached->second;
    }

    const std::string path = FileUtils::instance().fullPathForFilename(file);
    if (path.empty()) {
        return toneFor(file, loop);
    }
    // A failure is cached as null too, so it is reported once and not retried per play.
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        log("cannot decode sound %s: %s", path.c_str(), Mix_GetError());
    }
    _chunks.emplace(file, chunk);
    return chunk;
}

Mix_Chunk* SdlAudio::toneFor(const std::string& file, bool loop) {
    const ToneShape shape = ToneSynth::shapeFor(file, loop);
    const std::string key = file + (loop ? "\n(loop)" : "");
    const auto cached = _tones.find(key);
    if (cached != _tones.end()) {
        return cached->second;
    }
    if (_announcedTones.insert(file).second) {
        log("sound not found: %s (a generated tone stands in)", file.c_str());
    }
    const std::vector<uint8_t> wav =
        ToneSynth::wavFile(ToneSynth::synthesize(file, shape, catalogSeconds(file)));
    // The same decoder as for a file on disk; the chunk keeps its own copy.
    Mix_Chunk* chunk =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (chunk == nullptr) {
        log("cannot make a tone for %s: %s", file.c_str(), Mix_GetError());
    }
    _tones.emplace(key, chunk);
    return chunk;
}

int SdlAudio::channelOf(unsigned id) const {
    for (int channel = 0; channel < kChannelCount; ++channel) {
        if (_channels[channel].id == id) {
            return channel;
        }
    }
    return -1;
}

int SdlAudio::chooseChannel() const {
    for (int channel = 0; channel < kChannelCount; ++channel) {
        if (Mix_Playing(channel) == 0) {
            return channel;
        }
    }
    // All busy: the oldest one-shot effect gives way; only when every channel loops
    // does the oldest loop.
    const auto yieldsBefore = [this](int a, int b) {
        if (_channels[a].loop != _channels[b].loop) {
            return !_channels[a].loop;
        }
        return _channels[a].id < _channels[b].id;
    };
    int chosen = 0;
    for (int channel = 1; channel < kChannelCount; ++channel) {
        if (yieldsBefore(channel, chosen)) {
            chosen = channel;
        }
    }
    return chosen;
}

void SdlAudio::applyVolume(int channel) const {
    Mix_Volume(channel, mixerVolume(_effectsVolume * _channels[channel].gain));
}

unsigned SdlAudio::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan,
                              float gain) {
    const unsigned id = _nextId++;
    Mix_Chunk* chunk = chunkFor(file, loop);
    if (chunk == nullptr) {
        return id;
    }

    // We pick the channel ourselves so that its volume and pan are set before it sounds.
    const int channel = chooseChannel();
    Mix_HaltChannel(channel);
    _channels[channel] = Channel{id, loop, gain};
    applyVolume(channel);
    Mix_SetPanning(channel, panLevel(1 - pan), panLevel(1 + pan));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        log("cannot play sound %s: %s", file.c_str(), Mix_GetError());
        _channels[channel].id = 0;
    }
    return id;
}

void SdlAudio::stopEffect(unsigned id) {
    // A reused channel carries the newer id, so an old id finds no channel and a newer
    // effect is never stopped by it.
    const int channel = id == 0 ? -1 : channelOf(id);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
    }
}

void SdlAudio::stopAllEffects() {
    Mix_HaltChannel(-1);
}

void SdlAudio::pauseAllEffects() {
    Mix_Pause(-1);
}

void SdlAudio::resumeAllEffects() {
    Mix_Resume(-1);
}

void SdlAudio::setEffectsVolume(float volume) {
    _effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    for (int channel = 0; channel < kChannelCount; ++channel) {
        applyVolume(channel);
    }
}

bool SdlAudio::isEffectPlaying(unsigned id) const {
    const int channel = id == 0 ? -1 : channelOf(id);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudio::freeMusic() {
    if (_music == nullptr) {
        return;
    }
    Mix_HaltMusic();
    Mix_FreeMusic(_music);
    _music = nullptr;
    _musicFile.clear();
    // Generated music streams from these bytes until it is freed.
    _generatedMusic.clear();
}

_Mix_Music* SdlAudio::loadMusic(const std::string& file) {
    const std::string path = FileUtils::instance().fullPathForFilename(file);
    if (path.empty()) {
        log("music not found: %s (a generated tune stands in)", file.c_str());
        _generatedMusic = ToneSynth::wavFile(ToneSynth::synthesize(file, ToneShape::CalmMusic, 0));
        _Mix_Music* music = Mix_LoadMUS_RW(
            SDL_RWFromConstMem(_generatedMusic.data(), static_cast<int>(_generatedMusic.size())),
            1);
        if (music == nullptr) {
            log("cannot make a tune for %s: %s", file.c_str(), Mix_GetError());
            _generatedMusic.clear();
        }
        return music;
    }
    _Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (music == nullptr) {
        log("cannot decode music %s: %s", path.c_str(), Mix_GetError());
    }
    return music;
}

void SdlAudio::playBackgroundMusic(const std::string& file, bool loop) {
    if (_music == nullptr || file != _musicFile) {
        freeMusic();
        if (_badMusicFiles.count(file) != 0) {
            return;
        }
        _music = loadMusic(file);
        if (_music == nullptr) {
            _badMusicFiles.insert(file);
            return;
        }
        _musicFile = file;
    }
    // The mixer keeps the music volume across tracks; setting it first avoids a loud start.
    Mix_VolumeMusic(mixerVolume(_musicVolume));
    if (Mix_PlayMusic(_music, loop ? -1 : 1) != 0) {
        log("cannot play music %s: %s", file.c_str(), Mix_GetError());
    }
}

void SdlAudio::stopBackgroundMusic() {
    Mix_HaltMusic();
}

void SdlAudio::pauseBackgroundMusic() {
    Mix_PauseMusic();
}

void SdlAudio::resumeBackgroundMusic() {
    Mix_ResumeMusic();
}

void SdlAudio::setBackgroundMusicVolume(float volume) {
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
    Mix_VolumeMusic(mixerVolume(_musicVolume));
}

bool SdlAudio::isBackgroundMusicPlaying() const {
    return Mix_PlayingMusic() != 0;
}

}  // namespace engine
