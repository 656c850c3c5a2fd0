#pragma once

namespace engine {
class SkeletonAnimation;
}

/// The idle of a germ: a long queue of "Idle" and "Idle_EB" entries on track
/// 0, each chosen by a fresh random number, its length drawn as it grows.
class GermIdleQueue {
public:
    static constexpr const char* kIdle = "Idle";
    static constexpr const char* kIdleBlink = "Idle_EB";
    static constexpr int kLeast = 300;
    /// The drawn length is kLeast plus a number below kSpread.
    static constexpr unsigned kSpread = 201;

    /// Queues the idles on `germ`; returns how many were queued.
    static int fill(engine::SkeletonAnimation* germ);
};
