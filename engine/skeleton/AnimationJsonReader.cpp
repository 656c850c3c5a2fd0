/*
 * Turns the JSON of one animation into an AnimationClip. read() hands each section to a
 * ClipBuilder, which finds bones and slots by name in the skeleton data and picks a timeline kind
 * from two tables. For bone and colour timelines it fills a KeyFormat, by which KeyReader reads
 * times, values and curves; attachment and draw-order keys have no curves and are read directly.
 * The clip's duration grows with each timeline added and each unplayed part scanned. Broken input
 * ends in fail(), inside within() calls whose labels name the place.
 */
#include "engine/skeleton/AnimationJsonReader.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/skeleton/AttachmentTimeline.h"
#include "engine/skeleton/BoneTimeline.h"
#include "engine/skeleton/ColorTimeline.h"
#include "engine/skeleton/DrawOrderTimeline.h"

namespace engine {

using namespace skeleton_json;

namespace {

// Draw-order keys hold one order of all slots each.
constexpr size_t kMaxDrawOrderEntries = 10'000'000;

// Reads the values of one key into `out`.
using ValueReader = std::function<void(Object key, float* out)>;

// How the values of a timeline are read and how its curves are written.
struct KeyFormat {
    int channels = 1;      // values kept per key
    // May exceed channels: rgba2 is written with 7, so its curve arrays must hold 28 numbers,
    // though the dark colour's curves are not kept.
    int fileChannels = 1;  // values that curves are written for in the file
    ValueReader readValues;
    // Applied to the value coordinates of curve points, not to their times, and it must match the
    // scale readValues puts on the keys.
    float curveValueScale = 1;  // absolute curve values are in the file's units
    bool wrapAngles = false;    // older files turn the short way between keys
};

float readTime(Object key) {
    // A key without a time stands at 0, so leaving it out after a later key breaks the time order
    // and is refused by the callers.
    const float time = readFloat(key, "time", 0);
    if (time < 0)
        fail("negative time");
    return time;
}

// The result lies above -180 and up to 180: 190 becomes -170, 270 becomes -90, and both 180 and
// -180 become 180.
float wrapDegrees(float degrees) {
    return degrees - 360 * std::ceil(degrees / 360 - 0.5f);
}

// The latest "time" anywhere below `element`: the keys of timelines that are
// not played still count for the animation's duration.
float latestTime(Element element) {
    // Starting at 0 means that content without times, or with negative ones, adds nothing to the
    // duration.
    float latest = 0;
    Object object;
    Array array;
    if (element.get_object().get(object) == simdjson::SUCCESS) {
        for (const simdjson::dom::key_value_pair keyEntry : object) {
            const std::string_view key = keyEntry.key;
            const Element value = keyEntry.value;
            if (key == "time") {
                double time = 0;
                if (value.get_double().get(time) == simdjson::SUCCESS && std::isfinite(time)) {
                    // Limited before the conversion, since a double beyond float's range has no
                    // valid float value. Infinite and non-number times are passed over.
                    latest = std::max(latest, float(std::min(time, 1e30)));
                }
            } else {
                latest = std::max(latest, latestTime(value));
            }
        }
    } else if (element.get_array().get(array) == simdjson::SUCCESS) {
        for (Element value : array)
            latest = std::max(latest, latestTime(value));
    }
    return latest;
}

// Reads a key list into Keyframes in two passes. Values come first, so that when a curve is set,
// both keys it joins are already stored with their final, unwrapped angles.
class KeyReader {
public:
    explicit KeyReader(bool relativeCurves) : _relativeCurves(relativeCurves) {}

    Keyframes read(Element json, const KeyFormat& format) const {
        const Array list = asArray(json, "keys");
        const size_t count = checkedSize(list, kMaxItems, "keys");
        const auto channels = size_t(format.channels);
        std::vector<Object> keys;
        keys.reserve(count);
        std::vector<float> times;
        times.reserve(count);
        // One flat array: the values of key k start at k * channels, so with 2 channels key 3
        // fills places 6 and 7.
        std::vector<float> values(count * channels);
        // The labels read this by reference, so it may move on only when a key is wholly read;
        // otherwise an error would name the wrong key.
        size_t index = 0;
        within([&] { return "key " + std::to_string(index); },
               [&] {
                   for (Element element : list) {
                       const Object key = asObject(element, "key");
                       const float time = readTime(key);
                       // Equal times pass, so two keys may share a moment; only a step back in
                       // time fails.
                       if (!times.empty() && time < times.back())
                           fail("keys out of time order");
                       times.push_back(time);
                       format.readValues(key, &values[index * channels]);
                       keys.push_back(key);
                       ++index;
                   }
               });
        // unwrap() compares neighbouring values of the flat array, which are successive keys only
        // when there is one channel. Set this flag for such timelines alone.
        if (format.wrapAngles)
            unwrap(values);
        Keyframes frames(format.channels);
        for (size_t k = 0; k < count; ++k)
            frames.addKey(times[k], &values[k * channels]);
        // A curve leads from its key to the next, so the last key's is not read. Writing the test
        // as index + 1 < count also keeps an empty list from wrapping below zero.
        for (index = 0; index + 1 < count; ++index) {
            within([&] { return "curve of key " + std::to_string(index); },
                   [&] { readCurve(keys[index], format, frames, index); });
        }
        return frames;
    }

private:
    // Older files interpolate angles the short way round; making successive
    // keys differ by at most half a turn lets plain interpolation do the same.
    static void unwrap(std::vector<float>& angles) {
        for (size_t k = 1; k < angles.size(); ++k) {
            // Measures against the already unwrapped previous key, so turns add up: 170, -170,
            // -160 becomes 170, 190, 200, two small steps forward instead of a jump back.
            angles[k] = angles[k - 1] + wrapDegrees(angles[k] - angles[k - 1]);
        }
    }

    // Sets the curve between keys index and index + 1. The type of "curve" decides its form:
    // absent or null, a word, a single number, or an array. The word "linear" leaves the segment
    // as addKey() made it, just as a missing curve does.
    void readCurve(Object key, const KeyFormat& format, Keyframes& frames, size_t index) const {
        const auto found = field(key, "curve");
        if (!found || found->is_null())
            return;  // linear
        const Element curve = *found;
        if (curve.is_string()) {
            const std::string_view kind = asString(curve, "curve");
            if (kind == "stepped") {
                for (int c = 0; c < format.channels; ++c) {
                    frames.setCurve(index, c, {CurveType::Stepped});
                }
            } else if (kind != "linear") {
                fail("unknown curve " + inQuotes(kind));
            }
            return;
        }
        if (curve.is_number()) {
            // One relative Bezier for every channel: "curve" holds cx1 and
            // "c2" to "c4" the rest.
            const float cx1 = asFloat(curve, "curve");
            // Left-out numbers fall back to 0, 1 and 1, so "curve": 0.25 alone gives the control
            // points (0.25, 0) and (1, 1).
            const float cy1 = readFloat(key, "c2", 0);
            const float cx2 = readFloat(key, "c3", 1);
            const float cy2 = readFloat(key, "c4", 1);
            for (int c = 0; c < format.channels; ++c) {
                frames.setRelativeBezier(index, c, cx1, cy1, cx2, cy2);
            }
            return;
        }
        const std::vector<float> n = readNumbers(curve, "curve", 4 * 8);
        // Four numbers alone are ambiguous: a one-channel curve in seconds and values has four as
        // well. _relativeCurves settles which is meant.
        if (_relativeCurves && n.size() == 4) {
            for (int c = 0; c < format.channels; ++c) {
                frames.setRelativeBezier(index, c, n[0], n[1], n[2], n[3]);
            }
            return;
        }
        // Newer files give each channel its own curve, in seconds and values.
        const size_t expected = 4 * size_t(format.fileChannels);
        // The exact count keeps the reads below inside the array, as long as channels is no larger
        // than fileChannels.
        if (n.size() != expected) {
            fail("needs " + std::to_string(expected) + " numbers, has " + std::to_string(n.size()));
        }
        const float valueScale = format.curveValueScale;
        for (int c = 0; c < format.channels; ++c) {
            // Each channel takes four numbers: time and value of the first control point, then of
            // the second. For rgb2 the loop uses the first 12 of 24 and leaves the dark colour's.
            const float* p = &n[size_t(c) * 4];
            frames.setCurve(index, c,
                            {CurveType::Bezier, p[0], p[1] * valueScale, p[2], p[3] * valueScale});
        }
    }

    bool _relativeCurves;
};

struct BoneTimelineKind {
    std::string_view name;
    BoneProperty property;
    // Stands in for a value the key leaves out: 1 for scales, which changes nothing when
    // multiplied, and 0 for the rest.
    float defaultValue;
    bool scaled;  // translations follow the load scale
};

// Names are matched exactly. A timeline type missing here is not an error: it is not played, but
// its key times still count for the duration.
constexpr BoneTimelineKind kBoneTimelines[] = {
    {"rotate", BoneProperty::Rotate, 0, false},
    {"translate", BoneProperty::Translate, 0, true},
    {"translatex", BoneProperty::TranslateX, 0, true},
    {"translatey", BoneProperty::TranslateY, 0, true},
    {"scale", BoneProperty::Scale, 1, false},
    {"scalex", BoneProperty::ScaleX, 1, false},
    {"scaley", BoneProperty::ScaleY, 1, false},
    {"shear", BoneProperty::Shear, 0, false},
    {"shearx", BoneProperty::ShearX, 0, false},
    {"sheary", BoneProperty::ShearY, 0, false},
};

struct ColorTimelineKind {
    std::string_view name;
    ColorChannels channels;
    // The key member that holds the colour. Two-colour timelines read "light", so their dark
    // colour is dropped.
    std::string_view valueKey;
    int fileChannels;  // two-colour timelines also curve the dark colour
};

constexpr ColorTimelineKind kColorTimelines[] = {
    {"color", ColorChannels::RGBA, "color", 4},    {"rgba", ColorChannels::RGBA, "color", 4},
    {"rgb", ColorChannels::RGB, "color", 3},       {"alpha", ColorChannels::Alpha, "value", 1},
    {"twoColor", ColorChannels::RGBA, "light", 4}, {"rgba2", ColorChannels::RGBA, "light", 7},
    {"rgb2", ColorChannels::RGB, "light", 6},
};

// Collects the timelines of one animation, section by section.
class ClipBuilder {
public:
    // Keeps a reference to the skeleton data, which must outlive the builder. The timelines hold
    // indices into its bones and slots.
    ClipBuilder(const SkeletonData& data, bool relativeCurves, float scale)
        : _data(data), _keys(relativeCurves), _relativeCurves(relativeCurves), _scale(scale) {}

    void readSection(std::string_view section, Element content) {
        if (section == "bones") {
            for (const simdjson::dom::key_value_pair entry : asObject(content, "bones")) {
                const std::string_view boneName = entry.key;
                const int bone = _data.findBoneIndex(boneName);
                // An unknown bone or slot stops the reading, unlike an unknown timeline type,
                // because there is no index to build a timeline on.
                if (bone < 0)
                    fail("bone " + inQuotes(boneName) + " not found");
                within([&] { return "bone " + inQuotes(boneName); },
                       [&] { readBoneTimelines(bone, entry.value); });
            }
        } else if (section == "slots") {
            for (const simdjson::dom::key_value_pair entry : asObject(content, "slots")) {
                const std::string_view slotName = entry.key;
                const int slot = _data.findSlotIndex(slotName);
                if (slot < 0)
                    fail("slot " + inQuotes(slotName) + " not found");
                within([&] { return "slot " + inQuotes(slotName); },
                       [&] { readSlotTimelines(slot, entry.value); });
            }
        } else if (section == "drawOrder" || section == "draworder") {
            within([] { return std::string("draw order"); }, [&] { readDrawOrder(content); });
        } else {
            // Events, constraints and deformations are not played.
            _duration = std::max(_duration, latestTime(content));
        }
    }

    // Moves the timelines out, so call it once, after the last section.
    AnimationClip finish(const std::string& name) {
        return AnimationClip(name, std::move(_timelines), _duration);
    }

private:
    void add(std::unique_ptr<Timeline> timeline) {
        // Must be read before the move below, which leaves the pointer empty.
        _duration = std::max(_duration, timeline->getDuration());
        _timelines.push_back(std::move(timeline));
    }

    void readBoneTimelines(int bone, Element json) {
        for (const simdjson::dom::key_value_pair entry : asObject(json, "timelines")) {
            const std::string_view type = entry.key;
            const auto kind =
                std::find_if(std::begin(kBoneTimelines), std::end(kBoneTimelines),
                             [&](const BoneTimelineKind& k) { return k.name == type; });
            if (kind == std::end(kBoneTimelines)) {
                _duration = std::max(_duration, latestTime(entry.value));
                continue;
            }
            within([&] { return std::string(type); },
                   [&] { add(readBoneTimeline(*kind, bone, entry.value)); });
        }
    }

    std::unique_ptr<Timeline> readBoneTimeline(const BoneTimelineKind& kind, int bone,
                                               Element keys) const {
        KeyFormat format;
        // Bone curves are written for exactly the channels that are kept, so both counts are the
        // same.
        format.channels = format.fileChannels = BoneTimeline::channelCount(kind.property);
        format.curveValueScale = kind.scaled ? _scale : 1;
        format.wrapAngles = _relativeCurves && kind.property == BoneProperty::Rotate;
        const float valueScale = format.curveValueScale;
        const float fallback = kind.defaultValue;
        if (format.channels == 2) {
            // Captured by value, so the reader does not depend on this function's locals. With a
            // load scale of 0.5, a translation of x = 10 is stored as 5.
            format.readValues = [=](Object key, float* out) {
                out[0] = readFloat(key, "x", fallback) * valueScale;
                out[1] = readFloat(key, "y", fallback) * valueScale;
            };
        } else if (kind.property == BoneProperty::Rotate) {
            // Older files call the angle "angle", newer ones "value".
            format.readValues = [](Object key, float* out) {
                // "value" wins when both are present; with neither, the angle is 0.
                out[0] =
                    field(key, "value") ? readFloat(key, "value", 0) : readFloat(key, "angle", 0);
            };
        } else {
            format.readValues = [=](Object key, float* out) {
                out[0] = readFloat(key, "value", fallback) * valueScale;
            };
        }
        return std::make_unique<BoneTimeline>(kind.property, bone, _keys.read(keys, format));
    }

    void readSlotTimelines(int slot, Element json) {
        for (const simdjson::dom::key_value_pair entry : asObject(json, "timelines")) {
            const std::string_view type = entry.key;
            if (type == "attachment") {
                within([] { return std::string("attachment"); },
                       [&] { add(readAttachmentTimeline(slot, entry.value)); });
                continue;
            }
            const auto kind =
                std::find_if(std::begin(kColorTimelines), std::end(kColorTimelines),
                             [&](const ColorTimelineKind& k) { return k.name == type; });
            if (kind == std::end(kColorTimelines)) {
                _duration = std::max(_duration, latestTime(entry.value));
                continue;
            }
            within([&] { return std::string(type); },
                   [&] { add(readColorTimeline(*kind, slot, entry.value)); });
        }
    }

    static std::unique_ptr<Timeline> readAttachmentTimeline(int slot, Element json) {
        auto timeline = std::make_unique<AttachmentTimeline>(slot);
        const Array keys = asArray(json, "keys");
        checkedSize(keys, kMaxItems, "keys");
        // readTime() refuses negative times, so starting at 0 lets any first key through.
        float last = 0;
        for (Element element : keys) {
            const Object key = asObject(element, "key");
            const float time = readTime(key);
            if (time < last)
                fail("keys out of time order");
            last = time;
            const auto name = readOptionalString(key, "name");
            // A key without a name is stored as nullopt, which stays distinct from an empty name.
            timeline->addKey(time, name ? std::optional<std::string>(*name) : std::nullopt);
        }
        return timeline;
    }

    std::unique_ptr<Timeline> readColorTimeline(const ColorTimelineKind& kind, int slot,
                                                Element keys) const {
        KeyFormat format;
        format.channels = ColorTimeline::channelCount(kind.channels);
        format.fileChannels = kind.fileChannels;
        if (kind.channels == ColorChannels::Alpha) {
            format.readValues = [](Object key, float* out) { out[0] = readFloat(key, "value", 0); };
        } else {
            const int count = format.channels;
            const std::string_view valueKey = kind.valueKey;
            format.readValues = [=](Object key, float* out) {
                const Color4F c = readColor(key, valueKey, Color4F{});
                const float all[4] = {c.r, c.g, c.b, c.a};
                // Copies the leading channels only: an RGB timeline takes r, g and b and drops the
                // alpha that was read.
                std::copy(all, all + count, out);
            };
        }
        return std::make_unique<ColorTimeline>(kind.channels, slot, _keys.read(keys, format));
    }

    void readDrawOrder(Element json) {
        auto timeline = std::make_unique<DrawOrderTimeline>();
        const Array keys = asArray(json, "draw order");
        const size_t slotCount = _data.getSlots().size();
        // Bounds keys times slots, since the memory grows with both: with 100 slots, 100,000 keys
        // still pass. Counting at least one slot keeps the limit working for a skeleton without
        // slots.
        if (checkedSize(keys, kMaxItems, "keys") * std::max<size_t>(slotCount, 1) >
            kMaxDrawOrderEntries) {
            fail("too many keys for " + std::to_string(slotCount) + " slots");
        }
        float last = 0;
        for (Element element : keys) {
            const Object key = asObject(element, "key");
            const float time = readTime(key);
            if (time < last)
                fail("keys out of time order");
            last = time;
            const auto offsets = field(key, "offsets");
            // Without offsets, or with null, the key gets an empty order instead of a full list of
            // unmoved slots.
            timeline->addKey(
                time, offsets && !offsets->is_null() ? readOrder(*offsets) : std::vector<int>());
        }
        add(std::move(timeline));
    }

    // A key lists the slots that move, in slot order, with how far each moves
    // in the drawing order; the others keep their order in the places left.
    std::vector<int> readOrder(Element offsets) const {
        const size_t slotCount = _data.getSlots().size();
        // Indexed by place in the drawing order and holding slot indices; -1 marks a free place.
        // With slots 0 to 3 and slot 2 moved by -2, place 0 takes slot 2, the unmoved 0, 1 and 3
        // fill the rest, and the result is 2, 0, 1, 3.
        std::vector<int> order(slotCount, -1);
        std::vector<int> unchanged;
        int original = 0;
        for (Element entry : asArray(offsets, "offsets")) {
            const Object offset = asObject(entry, "offset");
            const std::string_view slotName = readString(offset, "slot", "");
            const int slot = _data.findSlotIndex(slotName);
            if (slot < 0)
                fail("slot " + inQuotes(slotName) + " not found");
            // original is the first slot not yet dealt with, so this refuses a slot listed twice
            // as well as one out of order.
            if (slot < original)
                fail("offsets not in slot order");
            while (original != slot)
                unchanged.push_back(original++);
            const auto shift = field(offset, "offset");
            const int target =
                original + (shift ? asInt(*shift, "offset", -int(slotCount), int(slotCount)) : 0);
            // The range is tested before the lookup, so order is not read out of bounds. The last
            // test refuses two slots sent to the same place.
            if (target < 0 || size_t(target) >= slotCount || order[size_t(target)] != -1)
                fail("offset of slot " + inQuotes(slotName) + " is out of range");
            order[size_t(target)] = original++;
        }
        while (size_t(original) < slotCount)
            unchanged.push_back(original++);
        // Fills from the back while taking the unmoved slots from the back, which keeps their
        // relative order. Each slot went either into order or into unchanged, so there are as many
        // left as free places. The test i-- > 0 ends the unsigned countdown at 0.
        for (size_t i = slotCount; i-- > 0;) {
            if (order[i] != -1)
                continue;
            if (unchanged.empty())
                fail("offsets do not fit the slots");
            order[i] = unchanged.back();
            unchanged.pop_back();
        }
        return order;
    }

    const SkeletonData& _data;
    const KeyReader _keys;
    // Kept besides the reader's own copy because it also decides whether rotation angles are
    // unwrapped.
    bool _relativeCurves;
    float _scale;
    std::vector<std::unique_ptr<Timeline>> _timelines;
    float _duration = 0;
};

}  // namespace

// Sections are read in file order, which is also the order in which their timelines are later
// applied. An empty object gives a clip without timelines and with duration 0.
AnimationClip AnimationJsonReader::read(const std::string& name, Object json) const {
    ClipBuilder builder(_data, _relativeCurves, _scale);
    for (const simdjson::dom::key_value_pair entry : json) {
        builder.readSection(entry.key, entry.value);
    }
    return builder.finish(name);
}

}  // namespace engine
