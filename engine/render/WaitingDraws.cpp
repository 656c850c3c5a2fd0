/*
 * Sets aside blocks of draws whose textures still lack pixels and replays them later in queue
 * order. blockToHold finds a block's end without changing anything, hold moves that block into
 * _blocks, touches tells whether a command involves a held target, and runFirst replays from the
 * front through the caller's function.
 */
#include "engine/render/WaitingDraws.h"

#include <iterator>

#include "engine/render/TextureCache.h"

namespace engine {

// Scans forward from a begin, counting nested ones, until the matching end brings depth back to 0.
// For begin, begin, end, end the depth goes 1, 2, 1, 0, so the index of the last end is the result
// if a picture was missing.
size_t WaitingDraws::blockToHold(const std::vector<Command>& commands, size_t index,
                                 bool insideTarget) {
    const auto* begin = std::get_if<QueuedBegin>(&commands[index]);
    if (!begin || !begin->mayWait || insideTarget)
        return kNone;
    const TextureCache& cache = TextureCache::instance();
    bool missing = false;
    int depth = 0;
    for (size_t i = index; i < commands.size(); ++i) {
        const Command& command = commands[i];
        if (std::holds_alternative<QueuedBegin>(command)) {
            ++depth;
        } else if (std::holds_alternative<QueuedEnd>(command)) {
            if (--depth == 0)
                return missing ? i : kNone;
        } else if (std::holds_alternative<QueuedCustom>(command)) {
            return kNone;  // it may look at anything: run it all in order
        } else if (const Texture2D* texture = textureOf(command)) {
            missing = missing || !cache.hasPixels(texture);
        }
    }
    return kNone;  // never ended: drawn as it stands
}

// The moved-from commands stay in the caller's vector, whose size is unchanged, so the caller must
// not run them. The range includes its end: 5 to 7 takes three commands.
void WaitingDraws::hold(std::vector<Command>& commands, size_t begin, size_t end, bool alphaOnly) {
    Block block;
    // Read before the move below, which may leave the begin without its target.
    block.target = std::get<QueuedBegin>(commands[begin]).target;
    block.alphaOnly = alphaOnly;
    block.commands.assign(std::make_move_iterator(commands.begin() + static_cast<long>(begin)),
                          std::make_move_iterator(commands.begin() + static_cast<long>(end) + 1));
    _blocks.push_back(std::move(block));
}

bool WaitingDraws::touches(const Command& command) const {
    if (std::holds_alternative<QueuedCustom>(command))
        return true;
    const Texture2D* texture = textureOf(command);
    // For a begin, what matters is the target it draws into.
    if (const auto* begin = std::get_if<QueuedBegin>(&command))
        texture = begin->target.get();
    if (!texture)
        return false;
    for (const Block& block : _blocks) {
        if (block.target.get() == texture)
            return true;
    }
    return false;
}

// Takes at most as many blocks as are waiting. The caller's alphaOnly is set afresh for each
// block, then put back for the commands that follow.
void WaitingDraws::runFirst(size_t count, const Run& run, bool& alphaOnly) {
    // Taken out first: what runs may not add to the list under our feet.
    std::vector<Block> blocks(std::make_move_iterator(_blocks.begin()),
                              std::make_move_iterator(_blocks.begin() + static_cast<long>(count)));
    _blocks.erase(_blocks.begin(), _blocks.begin() + static_cast<long>(count));
    const bool mask = alphaOnly;
    for (Block& block : blocks) {
        alphaOnly = block.alphaOnly;
        for (Command& command : block.commands)
            run(command);
    }
    alphaOnly = mask;
}

// Stops at the first block still lacking pixels, even if later ones are complete, to keep the
// queued order: with ready, waiting, ready, only the first runs.
void WaitingDraws::runReady(const Run& run, bool& alphaOnly) {
    const TextureCache& cache = TextureCache::instance();
    size_t ready = 0;
    for (; ready < _blocks.size(); ++ready) {
        bool allIn = true;
        for (const Command& command : _blocks[ready].commands) {
            const Texture2D* texture = textureOf(command);
            allIn = allIn && (!texture || cache.hasPixels(texture));
        }
        if (!allIn)
            break;
    }
    if (ready > 0)
        runFirst(ready, run, alphaOnly);
}

}  // namespace engine
