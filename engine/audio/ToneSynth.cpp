/*
 * Makes sounds by arithmetic alone: a name is hashed to choose its notes, a generator per shape
 * fills a buffer of 16-bit samples, and the buffer is wrapped as WAV bytes. A caller picks a
 * shape, passes it to synthesize and hands the samples to wavFile. Nothing is kept between calls,
 * so equal arguments give equal samples. The generators work in doubles and convert through
 * toSample last; the two looping shapes settle their sample count first and then fit their low
 * tones to it.
 */
#include "engine/audio/ToneSynth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// C major pentatonic over two octaves, from middle C.
constexpr float kScale[] = {261.63f, 293.66f, 329.63f, 392.00f, 440.00f,
                            523.25f, 587.33f, 659.25f, 783.99f, 880.00f};
constexpr size_t kScaleSize = sizeof kScale / sizeof kScale[0];

uint32_t hashName(const std::string& name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
        // FNV-1a, relying on unsigned wrap-around. The cast gives bytes above 127 the same value
        // whether char is signed or not, so a name keeps its note on every platform.
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    }
    return hash;
}

std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

int16_t toSample(double value) {
    // Clamping first keeps the cast in range: 1.2 becomes 32767, while an unclamped 39320 would
    // not fit in 16 bits.
    return static_cast<int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767));
}

double sine(double frequency, size_t index) {
    return std::sin(2 * std::numbers::pi * frequency * static_cast<double>(index) /
                    ToneSynth::kSampleRate);
}

/// A frequency moved to the nearest one with a whole number of cycles in
/// `seconds`, so that a loop of that length joins without a click.
double wholeCycles(double frequency, double seconds) {
    // At least one cycle is kept, since rounding down to 0 would give silence. For example, 1.5 Hz
    // over 1 s rounds to 2 cycles, so 2 Hz; over 4 s it stays 1.5 Hz with 6 cycles. `seconds` must
    // be above zero.
    return std::max(1.0, std::round(frequency * seconds)) / seconds;
}

std::vector<int16_t> click(float pitch) {
    const size_t count = ToneSynth::kSampleRate * 40 / 1000;
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / ToneSynth::kSampleRate;
        // By 40 ms the decay has reached exp(-4.8), under 1% of the start, so cutting the buffer
        // there is hardly heard.
        samples[i] = toSample(0.6 * std::exp(-t * 120) * sine(pitch * 3, i));
    }
    return samples;
}

std::vector<int16_t> chime(float pitch) {
    const size_t count = ToneSynth::kSampleRate * 350 / 1000;
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / ToneSynth::kSampleRate;
        // Fades in over the first 5 ms, about 110 samples, to soften the start of the note.
        const double attack = std::min(1.0, t / 0.005);
        const double envelope = attack * std::exp(-t * 9);
        samples[i] = toSample(0.45 * envelope * (sine(pitch, i) + 0.35 * sine(pitch * 2, i)));
    }
    return samples;
}

std::vector<int16_t> softLoop(float pitch, float seconds) {
    const double length = std::clamp(static_cast<double>(seconds), 1.0, 4.0);
    const auto count = static_cast<size_t>(length * ToneSynth::kSampleRate);
    // The cast above drops any fraction of a sample, so the frequencies are fitted to the length
    // the buffer really has, not to the one asked for.
    const double exact = static_cast<double>(count) / ToneSynth::kSampleRate;
    const double note = wholeCycles(pitch / 2, exact);
    const double swell = wholeCycles(1.5, exact);
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) {
        const double tremolo = 0.75 + 0.25 * sine(swell, i);
        samples[i] = toSample(0.22 * tremolo * (sine(note, i) + 0.3 * sine(note * 1.5, i)));
    }
    return samples;
}

std::vector<int16_t> calmMusic(const std::string& name) {
    // Sixteen slow notes from the scale, chosen by the name, over a low hum;
    // each note fades in and out, so the end meets the start in silence.
    constexpr int kNotes = 16;
    constexpr double kNoteSeconds = 0.6;
    const auto noteLength = static_cast<size_t>(kNoteSeconds * ToneSynth::kSampleRate);
    const size_t count = noteLength * kNotes;
    const double loopSeconds = static_cast<double>(count) / ToneSynth::kSampleRate;
    // 16 notes of 13230 samples last 9.6 s; 130.8 Hz would make 1255.8 cycles in that time, so the
    // hum moves to 1256 cycles, about 130.83 Hz.
    const double hum = wholeCycles(kScale[0] / 2, loopSeconds);
    std::vector<int16_t> samples(count);
    uint32_t seed = hashName(name);
    for (int note = 0; note < kNotes; ++note) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after few steps, so the index comes from the
        // high ones.
        const float pitch = kScale[(seed >> 16) % 6];  // the lower, calmer part of the scale
        for (size_t k = 0; k < noteLength; ++k) {
            const size_t i = static_cast<size_t>(note) * noteLength + k;
            const double t = static_cast<double>(k) / ToneSynth::kSampleRate;
            const double envelope = std::sin(std::numbers::pi * t / kNoteSeconds);
            // One slow swell spans the whole tune, from 0.06 down to 0.048 and back, so the hum
            // has the same level at both ends.
            const double humLevel = 0.06 * (0.8 + 0.2 * std::cos(2 * std::numbers::pi * i / count));
            samples[i] = toSample(0.2 * envelope * sine(pitch, i) + humLevel * sine(hum, i));
        }
    }
    return samples;
}

}  // namespace

ToneShape ToneSynth::shapeFor(const std::string& name, bool loop) {
    // Looping wins over the name: a looped "button" still gets the hum.
    if (loop) {
        return ToneShape::SoftLoop;
    }
    const std::string lower = lowercase(name);
    for (const char* word : {"tap", "click", "button", "btn", "touch", "pop"}) {
        if (lower.find(word) != std::string::npos) {
            return ToneShape::Click;
        }
    }
    return ToneShape::Chime;
}

float ToneSynth::pitchFor(const std::string& name) {
    return kScale[hashName(name) % kScaleSize];
}

std::vector<int16_t> ToneSynth::synthesize(const std::string& name, ToneShape shape,
                                           float seconds) {
    switch (shape) {
        case ToneShape::Click:
            return click(pitchFor(name));
        case ToneShape::Chime:
            return chime(pitchFor(name));
        case ToneShape::SoftLoop:
            return softLoop(pitchFor(name), seconds);
        case ToneShape::CalmMusic:
            return calmMusic(name);
    }
    // Reached only by a value outside the enumerators; wavFile turns the empty result into a bare
    // 44-byte header.
    return {};
}

std::vector<uint8_t> ToneSynth::wavFile(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes;
    bytes.reserve(44 + samples.size() * 2);
    const auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            // Lowest byte first, as WAV requires: 22050 (0x5622) in four bytes is 22 56 00 00.
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }
    };
    const auto text = [&bytes](const char* chars) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<uint8_t>(chars[i]));
        }
    };
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    text("RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes: a click of 882 samples has
    // 1764 data bytes, so 1800 is written for a file of 1808.
    put(36 + dataBytes, 4);
    text("WAVE");
    text("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(kSampleRate, 4);
    put(kSampleRate * 2, 4);
    put(2, 2);
    put(16, 2);
    text("data");
    put(dataBytes, 4);
    for (int16_t sample : samples) {
        put(static_cast<uint16_t>(sample), 2);
    }
    return bytes;
}

}  // namespace engine
