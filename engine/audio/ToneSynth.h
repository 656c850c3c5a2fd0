#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// What a generated stand-in for a missing sound is like.
enum class ToneShape {
    Click,      ///< a short tick: taps and button presses
    Chime,      ///< a short bell-like note: any other one-shot effect
    SoftLoop,   ///< a quiet hum that loops without a seam: looping effects
    CalmMusic,  ///< a slow, soft tune that loops: the music
};

/// Makes up sounds for names that have no file, so that a person playing
/// without the real sound pack still hears what happens. The same name
/// always sounds the same; different names get different notes.
class ToneSynth {
public:
    static constexpr int kSampleRate = 22050;

    /// The shape for an effect called `name` (played looping or not).
    static ToneShape shapeFor(const std::string& name, bool loop);
    /// The note for `name`, in hertz: one of a pentatonic scale, so that
    /// stand-ins sounding together never clash.
    static float pitchFor(const std::string& name);

    /// Mono 16-bit samples of the stand-in. `seconds` is the length the
    /// catalog gives the sound; a click or chime keeps its own short length,
    /// and loops are a whole number of their cycles long.
    static std::vector<int16_t> synthesize(const std::string& name, ToneShape shape, float seconds);

    /// The bytes of a WAV file holding `samples`, which the mixer decodes as
    /// it decodes a real file.
    static std::vector<uint8_t> wavFile(const std::vector<int16_t>& samples);
};

}  // namespace engine
