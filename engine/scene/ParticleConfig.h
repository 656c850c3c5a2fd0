#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Types.h"
#include "engine/render/BlendFunc.h"

namespace engine {

class PropertyList;

/// How particles move once emitted.
enum class EmitterMode {
    /// Straight out at an angle and speed, pulled by gravity and by radial
    /// and tangential accelerations.
    Gravity,
    /// Circling the emitter, the radius going from a start to an end value.
    Radius,
};

/// Everything that defines a particle effect, as the common particle-designer
/// property lists store it. Each "...Var" is the half-width of a uniform
/// spread around its value. Angles are in degrees (0 = right, 90 = up),
/// distances in design units, times in seconds, colour components 0 to 1.
struct ParticleConfig {
    /// Upper bound on live particles (keeps one draw within 16-bit indices).
    static constexpr int kMaxParticles = 16384;
    static constexpr float kDurationInfinity = -1;
    /// `endSize` value meaning "the particle keeps its start size".
    static constexpr float kStartSizeEqualToEndSize = -1;

    EmitterMode mode = EmitterMode::Gravity;
    int maxParticles = 0;
    /// Seconds of emission; kDurationInfinity for an endless emitter.
    float duration = kDurationInfinity;
    /// Particles per second.
    float emissionRate = 0;

    float life = 1;
    float lifeVar = 0;
    float angle = 0;
    float angleVar = 0;

    // Gravity mode.
    float speed = 0;
    float speedVar = 0;
    Vec2 gravity;
    float radialAccel = 0;
    float radialAccelVar = 0;
    float tangentialAccel = 0;
    float tangentialAccelVar = 0;

    // Radius mode.
    float startRadius = 0;
    float startRadiusVar = 0;
    float endRadius = 0;
    float endRadiusVar = 0;
    /// Degrees per second around the emitter.
    float rotatePerSecond = 0;
    float rotatePerSecondVar = 0;

    float startSize = 8;
    float startSizeVar = 0;
    float endSize = kStartSizeEqualToEndSize;
    float endSizeVar = 0;
    /// Particle rotation in degrees, clockwise.
    float startSpin = 0;
    float startSpinVar = 0;
    float endSpin = 0;
    float endSpinVar = 0;

    Color4F startColor{1, 1, 1, 1};
    Color4F startColorVar{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 0};
    Color4F endColorVar{0, 0, 0, 0};

    /// Where the designer's emitter stood; becomes the node's first position.
    Vec2 sourcePosition;
    /// Spread of the emission point around the emitter.
    Vec2 posVar;

    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
    std::string textureFileName;
    /// Base64 of a PNG, plain or gzip/zlib-compressed.
    std::string textureImageData;

    /// Reads the particle keys of a property list. False, with what is wrong
    /// in `error`, for missing or impossible values (no maxParticles, an
    /// unknown emitter type or blend factor, a negative lifespan, ...).
    static bool fromPropertyList(const PropertyList& plist, ParticleConfig& config,
                                 std::string& error);
    /// Parses property-list bytes and reads them as above.
    static bool fromBytes(const void* data, size_t size, ParticleConfig& config,
                          std::string& error);

    /// The stand-in effect for a catalog style: "ring" is an endless soft
    /// glowing ring of radius 40, anything else (normally "burst") a short
    /// burst of 30 sparks.
    static ParticleConfig placeholder(const std::string& style);
};

}  // namespace engine
