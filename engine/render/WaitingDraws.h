#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/render/RenderCommands.h"

namespace engine {

/// Draws into a target that wait for their pictures' pixels (a snapshot taken
/// while a scene is built, its pictures still on the worker): each block,
/// from its begin to its end, waits here and runs in the order queued, once
/// its pixels are in or as soon as something touches its target.
class WaitingDraws {
public:
    using Run = std::function<void(Command& command)>;

    bool empty() const { return _blocks.empty(); }
    /// The end of the block begun at `index` when it has to wait (one begun
    /// to wait, outside any other target, a picture of it still on the
    /// worker, no custom command in it), else kNone.
    static size_t blockToHold(const std::vector<Command>& commands, size_t index,
                              bool insideTarget);
    static constexpr size_t kNone = ~size_t{0};
    /// Takes the commands [begin, end] over, queued under the colour mask `alphaOnly`.
    void hold(std::vector<Command>& commands, size_t begin, size_t end, bool alphaOnly);
    /// True when `command` reads or draws into a waiting target (or may: a
    /// custom command).
    bool touches(const Command& command) const;
    /// Runs every block through `run`, their pixels landed now if need be;
    /// `alphaOnly` is set to each block's colour mask meanwhile.
    void runAll(const Run& run, bool& alphaOnly) { runFirst(_blocks.size(), run, alphaOnly); }
    /// Runs the blocks from the first on whose pixels are all in.
    void runReady(const Run& run, bool& alphaOnly);

private:
    struct Block {
        std::vector<Command> commands;
        RefPtr<Texture2D> target;
        bool alphaOnly = false;
    };
    void runFirst(size_t count, const Run& run, bool& alphaOnly);

    std::vector<Block> _blocks;
};

}  // namespace engine
