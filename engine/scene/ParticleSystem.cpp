#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetCatalog.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleCache.h"

namespace engine {
namespace {

constexpr int kDotSize = 32;

/// White disc whose alpha falls off smoothly from the centre: what a
/// particle looks like when its file names no usable texture.
Texture2D* softDotTexture() {
    // Built on the first call and kept by the static reference; callers get a plain pointer that
    // they do not own.
    static RefPtr<Texture2D> dot = [] {
        std::vector<uint8_t> pixels(kDotSize * kDotSize * 4);
        // The centre lies between pixels, at 15.5. Pixel (15, 15) is about 0.044 of the radius
        // away and gets alpha 233; a corner is about 1.37 away, so the clamp makes it 0 and the
        // square's edges do not show.
        const float centre = (kDotSize - 1) / 2.0f;
        for (int y = 0; y < kDotSize; ++y) {
            for (int x = 0; x < kDotSize; ++x) {
                const float distance = std::hypot(x - centre, y - centre) / (kDotSize / 2.0f);
                const float fall = std::clamp(1 - distance, 0.0f, 1.0f);
                const auto alpha = static_cast<uint8_t>(std::lround(255 * fall * fall));
                uint8_t* p = &pixels[size_t(y * kDotSize + x) * 4];
                p[0] = p[1] = p[2] = p[3] = alpha;  // premultiplied white
            }
        }
        return RefPtr<Texture2D>(
            Texture2D::createWithPixels(kDotSize, kDotSize, std::move(pixels)));
    }();
    return dot.get();
}

// Takes a random number even when the variance is 0, so setting a variance to 0 does not shift the
// draws that follow.
float spread(RandomSource& random, float value, float variance) {
    return value + variance * random.nextMinus1To1();
}

Color4F spreadColor(RandomSource& random, const Color4F& value, const Color4F& variance) {
    auto channel = [&](float v, float var) {
        return std::clamp(spread(random, v, var), 0.0f, 1.0f);
    };
    // Fixed order of the draws so that seeded runs repeat.
    const float r = channel(value.r, variance.r);
    const float g = channel(value.g, variance.g);
    const float b = channel(value.b, variance.b);
    const float a = channel(value.a, variance.a);
    return Color4F{r, g, b, a};
}

// Leaves out the translation, as offsets are directions and distances rather than points; the
// origin's own transform supplies the position.
Vec2 applyLinear(const AffineTransform& m, const Vec2& v) {
    return Vec2(m.a * v.x + m.c * v.y, m.b * v.x + m.d * v.y);
}

// The clamp matters because stepped colours are not limited on the way and can drift slightly past
// 0 or 1. Rounding is to nearest: 0.5 gives 128.
uint8_t toByte(float unit) {
    return static_cast<uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255));
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistName) {
    auto* system = new ParticleSystem();
    // The result is ignored on purpose of the contract: a caller gets a node even when no usable
    // file was found.
    system->initWithFile(plistName);
    system->autorelease();
    return system;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, Texture2D* texture) {
    auto* system = new ParticleSystem();
    system->initWithConfig(config, texture);
    system->autorelease();
    return system;
}

bool ParticleSystem::initWithFile(const std::string& plistName) {
    const std::string path = FileUtils::instance().fullPathForFilename(plistName);
    if (path.empty()) {
        const CatalogEntry* entry = AssetCatalog::instance().find(plistName);
        if (entry && entry->kind == AssetKind::Particle) {
            return initWithConfig(ParticleConfig::placeholder(entry->style), nullptr);
        }
        if (entry)
            log("%s: not a particle effect", plistName.c_str());
        initWithConfig(ParticleConfig{}, nullptr);
        // Must follow initWithConfig, which switches emission on. Being inactive and empty, the
        // node reaches finish on its first update with a positive step.
        _active = false;
        return false;
    }

    // The reference points into the cache. initWithConfig copies the configuration, so later
    // changes to this system do not reach others that share the definition.
    const ParticleDefinition& definition = ParticleCache::instance().load(plistName, path);
    if (definition.usable) {
        initWithConfig(definition.config, definition.texture.get());
        // The designer's emitter position is only a starting point; the game
        // places the system where it wants it.
        setPosition(definition.config.sourcePosition);
        return true;
    }
    const CatalogEntry* entry = AssetCatalog::instance().peek(plistName);
    const bool listed = entry && entry->kind == AssetKind::Particle;
    initWithConfig(ParticleConfig::placeholder(listed ? entry->style : "burst"), nullptr);
    return false;
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config, Texture2D* texture) {
    Node::init();
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _config = config;
    // Repeats the limit applied when a file is parsed, because createWithConfig accepts
    // configurations that never went through the parser.
    _config.maxParticles = std::clamp(_config.maxParticles, 0, ParticleConfig::kMaxParticles);
    _texture = texture;
    _particles.clear();
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    scheduleUpdate();
    return true;
}

// Live particles are kept and play out; update calls finish when the last one has died.
void ParticleSystem::stopSystem() {
    _active = false;
    _emitCounter = 0;
}

// Drops the live particles at once and starts the emission time again from zero. The configuration
// and texture stay.
void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    _particles.clear();
}

void ParticleSystem::setTotalParticles(int total) {
    _config.maxParticles = std::clamp(total, 0, ParticleConfig::kMaxParticles);
    // Lowering the limit removes the particles at the back of the array immediately. The emission
    // rate is not adjusted.
    if (_particles.size() > size_t(_config.maxParticles))
        _particles.resize(_config.maxParticles);
}

void ParticleSystem::update(float dt) {
    // Written as a negation so that a NaN step is turned away together with zero and negative
    // ones.
    if (!(dt > 0))
        return;

    if (_active) {
        if (_config.emissionRate > 0) {
            // At 50 particles per second the interval is 0.02. A step of 0.05 from an empty
            // counter emits two particles and carries about 0.01 over to the next step.
            const double interval = 1.0 / _config.emissionRate;
            // Taken once per step, so particles emitted in the same step share an origin even if
            // the node moved a long way since the last one.
            const Vec2 origin = emissionOrigin();
            _emitCounter += dt;
            while (!isFull() && _emitCounter >= interval) {
                emitParticle(origin);
                _emitCounter -= interval;
            }
            // A full system does not bank time: particles dying later must
            // not set off a catch-up burst.
            if (isFull())
                _emitCounter = std::min(_emitCounter, interval);
        }
        // Time is added after emitting, so a single step longer than the whole duration still
        // emits before the system stops.
        _elapsed += dt;
        if (_config.duration != ParticleConfig::kDurationInfinity && _elapsed > _config.duration) {
            stopSystem();
        }
    }

    // Particles emitted above are aged by the full step too. After a removal the index stays put,
    // because the particle moved into the slot came from the end and has not been stepped yet.
    for (size_t i = 0; i < _particles.size();) {
        Particle& particle = _particles[i];
        particle.timeToLive -= dt;
        if (particle.timeToLive > 0) {
            stepParticle(particle, dt);
            ++i;
        } else {
            // Order does not matter for drawing additive sparks; removal
            // by swapping keeps every step linear.
            particle = _particles.back();
            _particles.pop_back();
        }
    }

    // Kept as the last action of the step, since finish may take the node out of its parent.
    if (!_active && _particles.empty())
        finish();
}

void ParticleSystem::finish() {
    // Swapping with an empty vector gives the memory back, which clear() would not do. The
    // capacity test skips this on later updates.
    if (_particles.capacity() > 0)
        std::vector<Particle>().swap(_particles);
    if (_autoRemoveOnFinish && getParent()) {
        // Removal drops the parent's reference; keep this node alive until
        // the scheduler that called us has returned.
        retain();
        removeFromParent();
        autorelease();
    }
}

// The sequence of random draws is part of the behaviour: reordering, adding or removing one
// changes what a seeded run produces.
void ParticleSystem::emitParticle(const Vec2& origin) {
    RandomSource& rng = random();
    Particle p;
    // A variance larger than the life can give a negative result, which becomes 0. Such a particle
    // gets zero rates of change and is removed by the loop in update.
    p.timeToLive = std::max(0.0f, spread(rng, _config.life, _config.lifeVar));

    p.origin = origin;
    // Drawn into separate variables because C++ does not fix the order in which constructor
    // arguments are evaluated.
    const float offsetX = _config.posVar.x * rng.nextMinus1To1();
    const float offsetY = _config.posVar.y * rng.nextMinus1To1();
    p.offset = Vec2(offsetX, offsetY);

    // Changes per second that land on the end values when the life is over.
    const float perSecond = p.timeToLive > 0 ? 1 / p.timeToLive : 0;
    p.color = spreadColor(rng, _config.startColor, _config.startColorVar);
    const Color4F endColor = spreadColor(rng, _config.endColor, _config.endColorVar);
    // Rates are per second of this particle's own life: alpha going from 1 to 0 over 0.5 seconds
    // gives -2.
    p.deltaColor =
        Color4F{(endColor.r - p.color.r) * perSecond, (endColor.g - p.color.g) * perSecond,
                (endColor.b - p.color.b) * perSecond, (endColor.a - p.color.a) * perSecond};

    p.size = std::max(0.0f, spread(rng, _config.startSize, _config.startSizeVar));
    // The marker is compared exactly and makes the size rate 0. In that case endSizeVar is ignored
    // and no random number is drawn for the end size.
    const float endSize = _config.endSize == ParticleConfig::kStartSizeEqualToEndSize
                              ? p.size
                              : std::max(0.0f, spread(rng, _config.endSize, _config.endSizeVar));
    p.deltaSize = (endSize - p.size) * perSecond;

    p.rotation = spread(rng, _config.startSpin, _config.startSpinVar);
    const float endSpin = spread(rng, _config.endSpin, _config.endSpinVar);
    p.deltaRotation = (endSpin - p.rotation) * perSecond;

    // The same value serves as launch direction in Gravity mode and as starting position on the
    // circle in Radius mode.
    const float angle = degreesToRadians(spread(rng, _config.angle, _config.angleVar));
    if (_config.mode == EmitterMode::Gravity) {
        const float speed = spread(rng, _config.speed, _config.speedVar);
        p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = spread(rng, _config.radialAccel, _config.radialAccelVar);
        p.tangentialAccel = spread(rng, _config.tangentialAccel, _config.tangentialAccelVar);
    } else {
        const float startRadius = spread(rng, _config.startRadius, _config.startRadiusVar);
        const float endRadius = spread(rng, _config.endRadius, _config.endRadiusVar);
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) * perSecond;
        p.angle = angle;
        p.angularSpeed =
            degreesToRadians(spread(rng, _config.rotatePerSecond, _config.rotatePerSecondVar));
        // Replaces the offset drawn from posVar, which therefore has no effect in Radius mode,
        // although its two random numbers are still used up.
        p.offset = Vec2(std::cos(angle), std::sin(angle)) * p.radius;
    }
    _particles.push_back(p);
}

void ParticleSystem::stepParticle(Particle& p, float dt) const {
    if (_config.mode == EmitterMode::Gravity) {
        // Radial acceleration pushes away from the emission point, tangential
        // acceleration turns about it (counter-clockwise when positive).
        Vec2 radial;
        const float distance = p.offset.length();
        // At the emission point there is no outward direction. The vector stays zero, which avoids
        // dividing by zero and leaves gravity as the sole pull.
        if (distance > 0)
            radial = p.offset / distance;
        // A quarter turn counter-clockwise: an outward (1, 0) gives (0, 1).
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 acceleration =
            radial * p.radialAccel + tangential * p.tangentialAccel + _config.gravity;
        // Velocity is updated before it is used to move. With 160 upwards, gravity -200 and a step
        // of 0.1, the velocity becomes 140 and the particle rises 14, not 16.
        p.velocity += acceleration * dt;
        p.offset += p.velocity * dt;
    } else {
        p.angle += p.angularSpeed * dt;
        p.radius += p.deltaRadius * dt;
        // Recomputed from angle and radius each step instead of being accumulated, so rounding
        // cannot pull the particle off its circle.
        p.offset = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

// Gives the node's own zero point in the space that stays fixed for the particle: the world for
// FREE, the parent for RELATIVE, the node itself for GROUPED.
Vec2 ParticleSystem::emissionOrigin() const {
    switch (_positionType) {
        case PositionType::FREE:
            return getNodeToWorldTransform().apply(Vec2());
        case PositionType::RELATIVE:
            return getNodeToParentTransform().apply(Vec2());
        case PositionType::GROUPED:
            break;
    }
    return Vec2();
}

// Brings a stored origin back into the node's present space and then applies nodeTransform. For a
// parentless node that emitted a FREE particle at x 100 and moved to 150, the origin is -50 in
// node space and lands on 100 again. A GROUPED origin would move along to 150.
AffineTransform ParticleSystem::originTransform(const AffineTransform& nodeTransform) const {
    switch (_positionType) {
        case PositionType::FREE:
            return nodeTransform * getWorldToNodeTransform();
        case PositionType::RELATIVE:
            return nodeTransform * getParentToNodeTransform();
        case PositionType::GROUPED:
            break;
    }
    return nodeTransform;
}

Vec2 ParticleSystem::getParticleWorldPosition(size_t index) const {
    if (index >= _particles.size())
        return Vec2();
    const Particle& p = _particles[index];
    const AffineTransform toWorld = getNodeToWorldTransform();
    // The offset uses the node's current rotation and scale whatever the position type, matching
    // what draw does.
    return originTransform(toWorld).apply(p.origin) + applyLinear(toWorld, p.offset);
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform) {
    const uint8_t opacity = getDisplayedOpacity();
    if (_particles.empty() || opacity == 0)
        return;

    TrianglesCommand command;
    command.texture = _texture ? _texture.get() : softDotTexture();
    if (!command.texture)
        return;
    command.blend = _config.blend;
    // Textures hold premultiplied colour: multiplying by alpha again would
    // darken every particle whose file was written for straight alpha.
    if (command.blend.src == BlendFactor::SrcAlpha)
        command.blend.src = BlendFactor::One;

    const float texW = float(command.texture->getPixelsWide());
    const float texH = float(command.texture->getPixelsHigh());
    const Color3B& tint = getColor();
    const float opacityUnit = opacity / 255.0f;
    // Origins and offsets take different paths: origins go through this transform, offsets through
    // the linear part of the node's own.
    const AffineTransform toTarget = originTransform(transform);

    command.vertices.reserve(_particles.size() * 4);
    command.indices.reserve(_particles.size() * 6);
    for (const Particle& p : _particles) {
        if (p.size <= 0)
            continue;
        // The tint scales the colour channels and the node's opacity scales alpha alone.
        const Color4B color{toByte(p.color.r * tint.r / 255), toByte(p.color.g * tint.g / 255),
                            toByte(p.color.b * tint.b / 255), toByte(p.color.a * opacityUnit)};
        if (color.a == 0)
            continue;

        const Vec2 base = toTarget.apply(p.origin);
        const float half = p.size / 2;
        // Rotation is clockwise on screen, as for nodes.
        const float radians = degreesToRadians(p.rotation);
        const float cosR = std::cos(radians);
        const float sinR = std::sin(radians);
        auto corner = [&](float x, float y) {
            // Turns clockwise with y pointing up: at 90 degrees the point (0, 1) goes to (1, 0).
            const Vec2 turned(x * cosR + y * sinR, -x * sinR + y * cosR);
            return base + applyLinear(transform, p.offset + turned);
        };
        // Indices are 16-bit. The limit of 16384 particles gives 65536 vertices, so the last quad
        // starts at 65532 and its highest index is 65535; a higher limit would wrap around.
        const auto first = static_cast<uint16_t>(command.vertices.size());
        // Corners go bottom left, bottom right, top left, top right. Texture coordinates are in
        // pixels with y running down, hence texH at the bottom.
        command.vertices.push_back(Vertex{corner(-half, -half), Vec2(0, texH), color});
        command.vertices.push_back(Vertex{corner(half, -half), Vec2(texW, texH), color});
        command.vertices.push_back(Vertex{corner(-half, half), Vec2(0, 0), color});
        command.vertices.push_back(Vertex{corner(half, half), Vec2(texW, 0), color});
        // Two triangles share the diagonal between corners 1 and 2, and both wind the same way.
        for (uint16_t i : {0, 1, 2, 1, 3, 2})
            command.indices.push_back(uint16_t(first + i));
    }
    // Nothing is submitted when all particles were skipped for zero size or zero alpha.
    if (!command.indices.empty())
        renderer.addTriangles(std::move(command));
}

}  // namespace engine
