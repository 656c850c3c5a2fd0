#pragma once

#include <cstddef>
#include <vector>

namespace engine {
class Node;
class ParticleSystem;
struct Vec2;
}  // namespace engine

/// The ring hints of one tool: a pulsing ring on each of its targets, shown
/// on the ones still to be treated while the tool is in hand and hidden when
/// a target is treated or the tool is put down. Rings are shared freely: two
/// tools that work the same spots one after the other use the same rings
/// with different targets.
class RingHints {
public:
    /// How a target shows it is treated.
    enum class Treated {
        ByTag,      ///< the treated tag (1 unless the scene says otherwise)
        ByOpacity,  ///< rubbed away to opacity 0
    };

    static constexpr const char* kRingFile = "Ring_Hint.plist";
    static constexpr int kTreatedTag = 1;

    /// A new ring at `position`, hidden, added to `parent` at `z`.
    static engine::ParticleSystem* createRing(engine::Node* parent, const engine::Vec2& position,
                                              int z);
    static bool isTreated(const engine::Node* target, Treated treated,
                          int treatedTag = kTreatedTag);

    RingHints() = default;
    explicit RingHints(Treated treated, int treatedTag = kTreatedTag)
        : _treated(treated), _treatedTag(treatedTag) {}

    /// The ring of `target`; a null target marks a ring that shows whenever
    /// the tool is picked.
    void add(engine::Node* target, engine::Node* ring);

    void showOnUntreated() const;
    void hideAll() const;
    /// Hides the ring of the `index`-th target added.
    void hideRingOf(size_t index) const;

    size_t size() const { return _pairs.size(); }
    engine::Node* ring(size_t index) const { return _pairs[index].ring; }

private:
    struct Pair {
        engine::Node* target = nullptr;
        engine::Node* ring = nullptr;
    };

    Treated _treated = Treated::ByTag;
    int _treatedTag = kTreatedTag;
    std::vector<Pair> _pairs;
};
