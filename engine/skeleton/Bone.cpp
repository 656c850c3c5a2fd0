#include "engine/skeleton/Bone.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

float cosDeg(float degrees) {
    return std::cos(degreesToRadians(degrees));
}
float sinDeg(float degrees) {
    return std::sin(degreesToRadians(degrees));
}

// The columns of a 2x2 matrix: (a, c) is where the local x axis goes and
// (b, d) where the local y axis goes.
struct Matrix2 {
    float a, b, c, d;
};

Matrix2 localMatrix(float rotationX, float rotationY, float scaleX, float scaleY) {
    return {cosDeg(rotationX) * scaleX, cosDeg(rotationY) * scaleY, sinDeg(rotationX) * scaleX,
            sinDeg(rotationY) * scaleY};
}

}  // namespace

void Bone::updateWorldTransform(const Bone* parent) {
    const BonePose& p = _pose;
    const float rotationX = p.rotation + p.shearX;
    const float rotationY = p.rotation + 90 + p.shearY;
    const Matrix2 local = localMatrix(rotationX, rotationY, p.scaleX, p.scaleY);

    if (!parent) {
        _world = {local.a, local.c, local.b, local.d, p.x, p.y};
        return;
    }

    const AffineTransform& pw = parent->getWorldTransform();
    // Engine transforms store the x column as (a, b); the bone maths below
    // reads more naturally with rows, so name the parent matrix by rows.
    float pa = pw.a, pb = pw.c, pc = pw.b, pd = pw.d;
    const Vec2 origin = pw.apply(Vec2(p.x, p.y));
    Matrix2 m{};

    switch (_data->inherit) {
        case BoneInherit::Normal:
            m = {pa * local.a + pb * local.c, pa * local.b + pb * local.d,
                 pc * local.a + pd * local.c, pc * local.b + pd * local.d};
            break;
        case BoneInherit::OnlyTranslation:
            m = local;
            break;
        case BoneInherit::NoRotationOrReflection: {
            // Keep the parent's scale (and shear) but cancel its rotation:
            // rebuild the parent matrix without rotation from its x axis.
            float s = pa * pa + pc * pc;
            float parentRotation;
            if (s > 0.0001f) {
                s = std::fabs(pa * pd - pb * pc) / s;
                pb = pc * s;
                pd = pa * s;
                parentRotation = std::atan2(pc, pa) * kDegrees;
            } else {
                pa = 0;
                pc = 0;
                parentRotation = 90 - std::atan2(pd, pb) * kDegrees;
            }
            const Matrix2 l = localMatrix(rotationX - parentRotation, rotationY - parentRotation,
                                          p.scaleX, p.scaleY);
            m = {pa * l.a - pb * l.c, pa * l.b - pb * l.d, pc * l.a + pd * l.c,
                 pc * l.b + pd * l.d};
            break;
        }
        case BoneInherit::NoScale:
        case BoneInherit::NoScaleOrReflection: {
            // Follow the parent's rotation with unit axes: the parent's
            // matrix applied to the bone's direction, normalised.
            const float cosine = cosDeg(p.rotation);
            const float sine = sinDeg(p.rotation);
            float za = pa * cosine + pb * sine;
            float zc = pc * cosine + pd * sine;
            float s = std::sqrt(za * za + zc * zc);
            if (s > 0.00001f)
                s = 1 / s;
            za *= s;
            zc *= s;
            s = std::sqrt(za * za + zc * zc);
            if (_data->inherit == BoneInherit::NoScale && pa * pd - pb * pc < 0)
                s = -s;
            const float r = std::numbers::pi_v<float> / 2 + std::atan2(zc, za);
            const float zb = std::cos(r) * s;
            const float zd = std::sin(r) * s;
            const Matrix2 l = localMatrix(p.shearX, 90 + p.shearY, p.scaleX, p.scaleY);
            m = {za * l.a + zb * l.c, za * l.b + zb * l.d, zc * l.a + zd * l.c,
                 zc * l.b + zd * l.d};
            break;
        }
    }
    _world = {m.a, m.c, m.b, m.d, origin.x, origin.y};
}

float Bone::getWorldRotationX() const {
    return std::atan2(_world.b, _world.a) * kDegrees;
}

}  // namespace engine
