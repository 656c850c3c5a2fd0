#pragma once

#include "engine/skeleton/AnimationClip.h"

namespace engine {

/// One animation placed on a track of an animation state.
struct TrackEntry {
    const AnimationClip* animation = nullptr;
    bool loop = false;
    /// For the playing entry: seconds still to wait before it starts. For a
    /// queued entry: seconds after the entry before it started.
    float delay = 0;
    /// Seconds played so far.
    float trackTime = 0;

    /// True once a non-looping entry has reached its end (it then holds its
    /// last pose).
    bool isComplete() const { return !loop && trackTime >= animation->getDuration(); }
};

}  // namespace engine
