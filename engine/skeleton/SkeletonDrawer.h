#pragma once

#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Types.h"
#include "engine/render/Renderer.h"

namespace engine {

class Skeleton;

/// Turns a posed skeleton into triangle commands: every shown attachment in
/// drawing order, coloured by its slot, itself and a tint. Slots that end up
/// fully transparent, and attachments without texture, draw nothing.
/// Neighbours sharing texture and blend go into one command.
class SkeletonDrawer {
public:
    /// `toTarget` maps skeleton space into the target; `tint` multiplies
    /// every colour (the node's colour and opacity).
    void draw(const Skeleton& skeleton, Renderer& renderer, const AffineTransform& toTarget,
              const Color4F& tint);

    /// Commands queued by the last draw (tests, benchmarks).
    size_t getLastCommandCount() const { return _lastCommandCount; }

private:
    void flush(Renderer& renderer);

    std::vector<Vec2> _world;  // reused between frames
    TrianglesCommand _batch;
    size_t _lastCommandCount = 0;
};

}  // namespace engine
