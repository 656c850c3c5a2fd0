#include "engine/scene/ParticleConfig.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <optional>

#include "engine/scene/PropertyList.h"

namespace engine {
namespace {

// Beyond this a value is a corrupt file rather than a design choice, and
// would overflow once squared or integrated.
constexpr double kLargestValue = 1e7;

// Compares as doubles, so a fractional or negative number matches nothing. readFactor relies on
// this before it narrows the value to 16 bits.
bool isKnownFactor(double value) {
    static constexpr BlendFactor kFactors[] = {
        BlendFactor::Zero,     BlendFactor::One,
        BlendFactor::SrcColor, BlendFactor::OneMinusSrcColor,
        BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha,
        BlendFactor::DstAlpha, BlendFactor::OneMinusDstAlpha,
        BlendFactor::DstColor, BlendFactor::OneMinusDstColor,
    };
    return std::any_of(std::begin(kFactors), std::end(kFactors),
                       [&](BlendFactor f) { return double(static_cast<uint16_t>(f)) == value; });
}

/// Reads keys into fields, remembering the first problem.
class KeyReader {
public:
    KeyReader(const PropertyList& plist, std::string& error) : _plist(plist), _error(error) {}

    bool ok() const { return _ok; }
    // Later problems do not replace the first message, so reading can go on after a failure and be
    // checked once at the end.
    void fail(const std::string& what) {
        if (_ok)
            _error = what;
        _ok = false;
    }

    /// The first of `keys` present, checked for size; empty when none is.
    std::optional<double> number(std::initializer_list<const char*> keys) {
        // The order of the keys is their priority. An out-of-range value ends the search at once
        // instead of trying the next spelling.
        for (const char* key : keys) {
            if (std::optional<double> value = _plist.getNumber(key)) {
                if (std::fabs(*value) > kLargestValue) {
                    fail(std::string(key) + ": out of range");
                    return std::nullopt;
                }
                return value;
            }
        }
        return std::nullopt;
    }

    // A missing or rejected key leaves the field as it was, which is how the defaults in
    // ParticleConfig survive.
    void read(float& field, std::initializer_list<const char*> keys) {
        if (std::optional<double> value = number(keys))
            field = static_cast<float>(*value);
    }
    void read(float& field, const char* key) { read(field, {key}); }

    void readColor(Color4F& color, const std::string& prefix) {
        read(color.r, (prefix + "Red").c_str());
        read(color.g, (prefix + "Green").c_str());
        read(color.b, (prefix + "Blue").c_str());
        read(color.a, (prefix + "Alpha").c_str());
    }

    void readFactor(BlendFactor& factor, const char* key) {
        std::optional<double> value = number({key});
        if (!value)
            return;
        // An unknown factor is an error rather than a fallback to the default; an absent key keeps
        // the default.
        if (!isKnownFactor(*value)) {
            fail(std::string(key) + ": unknown blend factor " + std::to_string(*value));
            return;
        }
        factor = static_cast<BlendFactor>(static_cast<uint16_t>(*value));
    }

private:
    const PropertyList& _plist;
    std::string& _error;
    bool _ok = true;
};

}  // namespace

bool ParticleConfig::fromPropertyList(const PropertyList& plist, ParticleConfig& config,
                                      std::string& error) {
    ParticleConfig c;
    KeyReader in(plist, error);

    const std::optional<double> maxParticles = in.number({"maxParticles"});
    // An empty result means either absent or out of range. Checking ok() first keeps the range
    // message from being replaced by "missing".
    if (!in.ok())
        return false;
    if (!maxParticles) {
        error = "missing maxParticles";
        return false;
    }
    if (*maxParticles < 0) {
        error = "maxParticles is negative";
        return false;
    }
    // A large count is lowered rather than refused: 50000 becomes 16384. A fraction is cut off, so
    // 10.9 becomes 10.
    c.maxParticles = static_cast<int>(std::min<double>(*maxParticles, kMaxParticles));

    // The field has a default of 1, so a missing key would go unnoticed without this explicit
    // test.
    if (!plist.has("particleLifespan")) {
        error = "missing particleLifespan";
        return false;
    }
    in.read(c.life, "particleLifespan");
    if (in.ok() && c.life < 0)
        in.fail("particleLifespan is negative");
    in.read(c.lifeVar, "particleLifespanVariance");

    // Without the key the mode stays Gravity. The match is exact, so 0.5 is an unknown type.
    if (std::optional<double> type = in.number({"emitterType"})) {
        if (*type == 0) {
            c.mode = EmitterMode::Gravity;
        } else if (*type == 1) {
            c.mode = EmitterMode::Radius;
        } else {
            in.fail("emitterType: unknown type " + std::to_string(*type));
        }
    }

    in.read(c.duration, "duration");
    // ParticleSystem::update tests for endless emission by equality with kDurationInfinity. A raw
    // -5 would count as a finite duration already exceeded and stop the emitter on its first step.
    if (c.duration < 0)
        c.duration = kDurationInfinity;
    in.read(c.angle, "angle");
    in.read(c.angleVar, "angleVariance");

    in.read(c.speed, "speed");
    in.read(c.speedVar, "speedVariance");
    in.read(c.gravity.x, "gravityx");
    in.read(c.gravity.y, "gravityy");
    in.read(c.radialAccel, "radialAcceleration");
    // Both spellings of the variance key are accepted; the shorter one wins when both are present.
    in.read(c.radialAccelVar, {"radialAccelVariance", "radialAccelerationVariance"});
    in.read(c.tangentialAccel, "tangentialAcceleration");
    in.read(c.tangentialAccelVar, {"tangentialAccelVariance", "tangentialAccelerationVariance"});

    // The radius runs from the file's maximum to its minimum, so particles spiral inwards when the
    // maximum is the larger.
    in.read(c.startRadius, "maxRadius");
    in.read(c.startRadiusVar, "maxRadiusVariance");
    in.read(c.endRadius, "minRadius");
    in.read(c.endRadiusVar, "minRadiusVariance");
    in.read(c.rotatePerSecond, "rotatePerSecond");
    in.read(c.rotatePerSecondVar, "rotatePerSecondVariance");

    in.read(c.startSize, "startParticleSize");
    in.read(c.startSizeVar, "startParticleSizeVariance");
    in.read(c.endSize, "finishParticleSize");
    in.read(c.endSizeVar, "finishParticleSizeVariance");
    in.read(c.startSpin, "rotationStart");
    in.read(c.startSpinVar, "rotationStartVariance");
    in.read(c.endSpin, "rotationEnd");
    in.read(c.endSpinVar, "rotationEndVariance");

    in.readColor(c.startColor, "startColor");
    in.readColor(c.startColorVar, "startColorVariance");
    in.readColor(c.endColor, "finishColor");
    in.readColor(c.endColorVar, "finishColorVariance");

    in.read(c.sourcePosition.x, "sourcePositionx");
    in.read(c.sourcePosition.y, "sourcePositiony");
    in.read(c.posVar.x, "sourcePositionVariancex");
    in.read(c.posVar.y, "sourcePositionVariancey");

    in.readFactor(c.blend.src, "blendFuncSource");
    in.readFactor(c.blend.dst, "blendFuncDestination");

    c.textureFileName = plist.getString("textureFileName").value_or("");
    c.textureImageData = plist.getString("textureImageData").value_or("");
    // Covers the reads since the maxParticles check, none of which returns early on failure.
    if (!in.ok())
        return false;

    // The designer format has no rate of its own: a full set of particles
    // is spread over one lifespan.
    c.emissionRate = c.life > 0 ? float(c.maxParticles) / c.life : 0;
    // Nothing is written to the caller's config before this point, so a failed read leaves it
    // untouched. As an example of the rate, 100 particles with a lifespan of 2 give 50 per second.
    config = std::move(c);
    return true;
}

bool ParticleConfig::fromBytes(const void* data, size_t size, ParticleConfig& config,
                               std::string& error) {
    PropertyList plist;
    return plist.parse(data, size, error) && fromPropertyList(plist, config, error);
}

ParticleConfig ParticleConfig::placeholder(const std::string& style) {
    ParticleConfig c;
    c.blend = BlendFunc::ADDITIVE;
    if (style == "ring") {
        // Sparks circling at a fixed radius, fading in and out of a soft
        // yellow glow: reads as a pulsing ring hint.
        c.mode = EmitterMode::Radius;
        c.maxParticles = 60;
        c.duration = kDurationInfinity;
        c.life = 1.0f;
        c.lifeVar = 0.2f;
        c.angle = 0;
        // A spread of 180 to either side covers the full circle.
        c.angleVar = 180;
        c.startRadius = 40;
        c.endRadius = 40;
        c.rotatePerSecond = 60;
        c.rotatePerSecondVar = 20;
        c.startSize = 18;
        c.startSizeVar = 4;
        c.endSize = 10;
        c.startColor = {1.0f, 0.95f, 0.6f, 0.9f};
        c.endColor = {1.0f, 0.8f, 0.3f, 0.0f};
    } else {
        c.mode = EmitterMode::Gravity;
        c.maxParticles = 30;
        c.duration = 0.3f;
        c.life = 0.6f;
        c.lifeVar = 0;
        c.angle = 90;
        c.angleVar = 180;
        c.speed = 160;
        c.speedVar = 50;
        c.gravity = Vec2(0, -200);
        c.startSize = 20;
        c.startSizeVar = 6;
        c.endSize = 4;
        c.startColor = {1.0f, 1.0f, 0.8f, 1.0f};
        c.endColor = {1.0f, 0.7f, 0.3f, 0.0f};
    }
    // The ring is endless, its duration being -1, so its rate comes from its life: 60 / 1 = 60 per
    // second. The burst spreads its count over its duration: 30 / 0.3 = 100 per second. Its life
    // of 0.6 outlasts the emission, so the sparks are alive together at its end.
    c.emissionRate =
        style == "ring" ? float(c.maxParticles) / c.life : float(c.maxParticles) / c.duration;
    return c;
}

}  // namespace engine
