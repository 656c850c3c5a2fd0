#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleConfig.h"

namespace engine {

/// Emits and draws particles as a particle-designer property list describes
/// them. It steps itself every frame while it is part of the running scene;
/// all its randomness comes from `engine::random()`, so seeded runs repeat.
/// Anchor (0.5, 0.5), content size 0: particles are emitted at the node's
/// position.
class ParticleSystem : public Node {
public:
    /// Where live particles are kept as the emitter moves.
    enum class PositionType {
        /// In the world, where they were emitted.
        FREE,
        /// In the emitter's parent, where they were emitted.
        RELATIVE,
        /// With the emitter: they move, turn and scale with it.
        GROUPED,
    };

    /// The effect of the property list `plistName` (looked up on the search
    /// paths). An absent file gives the catalog's placeholder effect; a
    /// malformed one is logged as "<name>: <what is wrong>" and gives the
    /// placeholder too; a name that is neither a file nor in the catalog
    /// gives an inactive empty system.
    static ParticleSystem* create(const std::string& plistName);
    /// An effect from a ready description; `texture` null draws soft dots.
    static ParticleSystem* createWithConfig(const ParticleConfig& config,
                                            Texture2D* texture = nullptr);

    bool initWithFile(const std::string& plistName);
    bool initWithConfig(const ParticleConfig& config, Texture2D* texture);

    // --- running -------------------------------------------------------------
    /// Stops emitting; live particles finish their lives.
    void stopSystem();
    /// Removes every particle and starts emitting again from time 0.
    void resetSystem();
    /// True while the system emits (or will emit) particles.
    bool isActive() const { return _active; }
    size_t getParticleCount() const { return _particles.size(); }
    bool isFull() const { return _particles.size() >= size_t(_config.maxParticles); }
    /// Once inactive with no particle left, the system removes itself from
    /// its parent.
    void setAutoRemoveOnFinish(bool remove) { _autoRemoveOnFinish = remove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }

    void update(float dt) override;

    // --- settings ----------------------------------------------------------------
    /// Default FREE. Applies to particles emitted afterwards.
    void setPositionType(PositionType type) { _positionType = type; }
    PositionType getPositionType() const { return _positionType; }
    /// Seconds of emission; ParticleConfig::kDurationInfinity for endless.
    void setDuration(float duration) { _config.duration = duration; }
    float getDuration() const { return _config.duration; }
    /// Particles per second.
    void setEmissionRate(float rate) { _config.emissionRate = rate; }
    float getEmissionRate() const { return _config.emissionRate; }
    /// Most particles alive at once (clamped to [0, ParticleConfig::kMaxParticles]);
    /// lowering it drops the particles beyond the new limit.
    void setTotalParticles(int total);
    int getTotalParticles() const { return _config.maxParticles; }
    void setPosVar(const Vec2& variance) { _config.posVar = variance; }
    const Vec2& getPosVar() const { return _config.posVar; }
    void setLife(float life) { _config.life = life; }
    float getLife() const { return _config.life; }
    void setLifeVar(float variance) { _config.lifeVar = variance; }
    void setAngle(float degrees) { _config.angle = degrees; }
    void setAngleVar(float degrees) { _config.angleVar = degrees; }
    void setSpeed(float speed) { _config.speed = speed; }
    void setSpeedVar(float variance) { _config.speedVar = variance; }
    void setGravity(const Vec2& gravity) { _config.gravity = gravity; }
    void setStartSize(float size) { _config.startSize = size; }
    void setEndSize(float size) { _config.endSize = size; }
    void setStartColor(const Color4F& color) { _config.startColor = color; }
    const Color4F& getStartColor() const { return _config.startColor; }
    void setStartColorVar(const Color4F& variance) { _config.startColorVar = variance; }
    void setEndColor(const Color4F& color) { _config.endColor = color; }
    const Color4F& getEndColor() const { return _config.endColor; }
    void setEndColorVar(const Color4F& variance) { _config.endColorVar = variance; }
    const ParticleConfig& getConfig() const { return _config; }

    /// Null: particles are drawn as soft round dots.
    void setTexture(Texture2D* texture) { _texture = texture; }
    Texture2D* getTexture() const { return _texture.get(); }
    /// As stored in the file. Because textures hold premultiplied pixels, a
    /// source factor of SrcAlpha is drawn as One (same look, alpha applied once).
    void setBlendFunc(const BlendFunc& blend) { _config.blend = blend; }
    const BlendFunc& getBlendFunc() const { return _config.blend; }

    // --- drawing -------------------------------------------------------------------
    /// Centre of live particle `index` (< getParticleCount()) in world space.
    Vec2 getParticleWorldPosition(size_t index) const;
    /// One triangle list, two triangles per particle, positions in target space.
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    ParticleSystem() = default;

private:
    struct Particle {
        /// Emission point: world space (FREE), parent space (RELATIVE), unused (GROUPED).
        Vec2 origin;
        /// Position relative to the emission point, in the emitter's units.
        Vec2 offset;
        Color4F color;
        Color4F deltaColor;
        float size = 0;
        float deltaSize = 0;
        float rotation = 0;
        float deltaRotation = 0;
        float timeToLive = 0;
        // Gravity mode.
        Vec2 velocity;
        float radialAccel = 0;
        float tangentialAccel = 0;
        // Radius mode (angles in radians).
        float angle = 0;
        float angularSpeed = 0;
        float radius = 0;
        float deltaRadius = 0;
    };

    /// The emitter's origin, stored as the current position type keeps it.
    Vec2 emissionOrigin() const;
    void emitParticle(const Vec2& origin);
    void stepParticle(Particle& particle, float dt) const;
    /// The map from an emission point (as stored for the current position
    /// type) to the space `nodeTransform` maps this node into.
    AffineTransform originTransform(const AffineTransform& nodeTransform) const;
    void finish();

    ParticleConfig _config;
    RefPtr<Texture2D> _texture;
    std::vector<Particle> _particles;
    PositionType _positionType = PositionType::FREE;
    bool _active = false;
    bool _autoRemoveOnFinish = false;
    // Doubles: emission at high rates counts in thousandths of a second,
    // which float sums over many frames would round away.
    double _elapsed = 0;
    double _emitCounter = 0;
};

}  // namespace engine
