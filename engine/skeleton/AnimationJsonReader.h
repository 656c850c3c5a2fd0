#pragma once

#include <string>

#include "engine/skeleton/AnimationClip.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonJsonFields.h"

namespace engine {

/// Reads the animations of a skeleton file against its bones and slots.
/// Used by SkeletonJsonReader; throws skeleton_json::SkeletonFormatError.
class AnimationJsonReader {
public:
    /// `relativeCurves`: Bezier curves are written as fractions of each
    /// segment (files before the 4.0 format) rather than in seconds and
    /// values. `scale` multiplies translations.
    AnimationJsonReader(const SkeletonData& data, bool relativeCurves, float scale)
        : _data(data), _relativeCurves(relativeCurves), _scale(scale) {}

    AnimationClip read(const std::string& name, skeleton_json::Object json) const;

private:
    const SkeletonData& _data;
    bool _relativeCurves;
    float _scale;
};

}  // namespace engine
