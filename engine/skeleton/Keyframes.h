#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// How a value moves from one key to the next.
enum class CurveType : uint8_t { Linear, Stepped, Bezier };

/// The way from one key to the next. A Bezier runs from (time, value) of
/// the key to those of the next key through two control points given in
/// seconds and in the value's own units.
struct CurveSegment {
    CurveType type = CurveType::Linear;
    float cx1 = 0;
    float cy1 = 0;
    float cx2 = 0;
    float cy2 = 0;
};

/// The keys of one timeline: times, a fixed number of values (channels)
/// per key and the curve leading from each key to the next, per channel.
class Keyframes {
public:
    explicit Keyframes(int channels) : _channels(channels) {}

    int getChannelCount() const { return _channels; }
    size_t getKeyCount() const { return _times.size(); }
    bool isEmpty() const { return _times.empty(); }
    float getTime(size_t key) const { return _times[key]; }
    float getLastTime() const { return _times.empty() ? 0 : _times.back(); }
    float getValue(size_t key, int channel) const {
        return _values[key * size_t(_channels) + size_t(channel)];
    }

    /// Appends a key with `getChannelCount()` values; times must not
    /// decrease. The new key's curve starts linear.
    void addKey(float time, const float* values);
    /// Sets the curve from `key` to the next key for one channel. Bezier
    /// control times are kept within the segment so that time maps to one
    /// value.
    void setCurve(size_t key, int channel, CurveSegment curve);
    /// Sets a Bezier given as fractions of the segment's duration and of
    /// the change in value (the older way curves were written).
    void setRelativeBezier(size_t key, int channel, float cx1, float cy1, float cx2, float cy2);

    /// The last key at or before `time`, or -1 before the first key.
    int findKey(float time) const;
    /// Writes the channel values at `time` to `out`; false, writing nothing,
    /// before the first key. After the last key the last values hold.
    bool evaluate(float time, float* out) const;

private:
    float evaluateSegment(size_t key, int channel, float time) const;

    int _channels;
    std::vector<float> _times;
    std::vector<float> _values;         // key-major, `_channels` per key
    std::vector<CurveSegment> _curves;  // same layout as `_values`
};

}  // namespace engine
