/*
 * Stores keys with a fixed number of channels and computes the channel values at a given time.
 * `evaluate` finds the key at or before the time, then works out each channel on its own along
 * that key's curve. Values and curves share one flat layout, indexed by key times channel count
 * plus channel.
 */
#include "engine/skeleton/Keyframes.h"

#include <algorithm>

namespace engine {
namespace {

// Cubic Bezier in one dimension: `s` 0 gives `p0` and 1 gives `p3`. It serves for times and for
// values alike.
float bezier(float s, float p0, float p1, float p2, float p3) {
    const float r = 1 - s;
    return r * r * r * p0 + 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s * p3;
}

}  // namespace

void Keyframes::addKey(float time, const float* values) {
    _times.push_back(time);
    _values.insert(_values.end(), values, values + _channels);
    _curves.resize(_values.size());
}

void Keyframes::setCurve(size_t key, int channel, CurveSegment curve) {
    // The clamp needs the next key's time, so add both keys of a segment before setting its curve.
    if (curve.type == CurveType::Bezier && key + 1 < _times.size()) {
        curve.cx1 = std::clamp(curve.cx1, _times[key], _times[key + 1]);
        curve.cx2 = std::clamp(curve.cx2, _times[key], _times[key + 1]);
    }
    _curves[key * size_t(_channels) + size_t(channel)] = curve;
}

void Keyframes::setRelativeBezier(size_t key, int channel, float cx1, float cy1, float cx2,
                                  float cy2) {
    if (key + 1 >= _times.size())
        return;  // the last key leads nowhere
    const float t1 = _times[key], t2 = _times[key + 1];
    const float v1 = getValue(key, channel), v2 = getValue(key + 1, channel);
    // For a segment from time 1 to 3 and value 10 to 20, `cx1` 0.25 becomes time 1.5 and `cy1` 0.5
    // becomes value 15.
    setCurve(key, channel,
             {CurveType::Bezier, t1 + cx1 * (t2 - t1), v1 + cy1 * (v2 - v1), t1 + cx2 * (t2 - t1),
              v1 + cy2 * (v2 - v1)});
}

int Keyframes::findKey(float time) const {
    // Among keys with equal times the last one wins: for times 0, 1, 1, 2 a search for 1 returns
    // index 2.
    const auto after = std::upper_bound(_times.begin(), _times.end(), time);
    return int(after - _times.begin()) - 1;
}

bool Keyframes::evaluate(float time, float* out) const {
    const int found = findKey(time);
    if (found < 0)
        return false;
    const auto key = size_t(found);
    if (key + 1 >= _times.size()) {
        for (int c = 0; c < _channels; ++c)
            out[c] = getValue(key, c);
        return true;
    }
    for (int c = 0; c < _channels; ++c)
        out[c] = evaluateSegment(key, c, time);
    return true;
}

float Keyframes::evaluateSegment(size_t key, int channel, float time) const {
    const CurveSegment& curve = _curves[key * size_t(_channels) + size_t(channel)];
    const float t1 = _times[key], t2 = _times[key + 1];
    const float v1 = getValue(key, channel), v2 = getValue(key + 1, channel);
    switch (curve.type) {
        case CurveType::Stepped:
            return v1;
        case CurveType::Linear:
            // The test avoids dividing by zero when two keys share a time. From 10 at time 0 to 20
            // at time 2, time 0.5 gives 12.5.
            return t2 > t1 ? v1 + (v2 - v1) * (time - t1) / (t2 - t1) : v2;
        case CurveType::Bezier:
            break;
    }
    if (t2 <= t1)
        return v2;
    // The curve's time is monotonic (control times lie inside the segment),
    // so halving finds the curve parameter for `time`.
    float low = 0, high = 1;
    // Each pass halves the range, so 24 passes leave a width of about 6e-8, close to the
    // resolution of a float near 1.
    for (int i = 0; i < 24; ++i) {
        const float mid = (low + high) / 2;
        if (bezier(mid, t1, curve.cx1, curve.cx2, t2) < time) {
            low = mid;
        } else {
            high = mid;
        }
    }
    // Control values are not clamped as control times are, so the result may pass beyond `v1` and
    // `v2`.
    return bezier((low + high) / 2, v1, curve.cy1, curve.cy2, v2);
}

}  // namespace engine
