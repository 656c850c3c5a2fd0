#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "engine/skeleton/AnimationClip.h"
#include "engine/skeleton/TrackEntry.h"

namespace engine {

class Skeleton;

/// The animations playing on numbered tracks of one skeleton, each track
/// with one playing entry and a queue. Animations switch at once (no
/// mixing); higher tracks are applied after lower ones, so they win where
/// both key the same property. When an animation leaves its track, what it
/// keyed returns to the setup pose; what no animation keys (such as a slot
/// colour set by hand) is left alone.
class AnimationState {
public:
    static constexpr int kMaxTracks = 64;
    static bool isValidTrack(int track) { return track >= 0 && track < kMaxTracks; }

    /// Plays `animation` from its start, dropping the track's current entry
    /// and its queue. `track` must be valid.
    void setAnimation(int track, const AnimationClip& animation, bool loop);
    /// Queues `animation` after the track's last entry. With `delay` <= 0
    /// it starts when that entry ends (its duration; for a looping entry the
    /// end of the loop it is in at the time of the call), moved earlier by
    /// -delay; with `delay` > 0 it starts that many seconds after that entry
    /// started. On an empty track it plays after `delay` seconds (at once
    /// for `delay` <= 0).
    void addAnimation(int track, const AnimationClip& animation, bool loop, float delay);
    /// Empties every track.
    void clearTracks();
    void clearTrack(int track);

    /// The playing entry of a track, or null.
    const TrackEntry* getCurrent(int track) const;
    /// Entries waiting behind the playing one.
    size_t getQueueLength(int track) const;

    /// Advances time: plays, and moves on to queued entries whose time has
    /// come (carrying over the time left of the step).
    void update(float dt);
    /// Poses `skeleton`: what left the tracks back to setup, bones from the
    /// setup pose, then every playing entry in track order. World
    /// transforms are left to the caller.
    void apply(Skeleton& skeleton);

private:
    struct Track {
        std::optional<TrackEntry> current;
        std::deque<TrackEntry> queue;
    };

    Track& track(int index);
    void depart(Track& track);

    std::vector<Track> _tracks;
    std::vector<const AnimationClip*> _departed;
};

}  // namespace engine
