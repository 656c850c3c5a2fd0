#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "clinics/RingHints.h"
#include "engine/base/Types.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

/// How the sprites of a target group are made: their picture, places, z and
/// whether they show from the start.
struct Target_Table {
    /// A picture name, or a pattern with one "%d" that numbers the places
    /// from 1 ("Nail%d.png" gives "Nail1.png", "Nail2.png" ...).
    std::string picture;
    std::vector<engine::Vec2> places;
    int z = 0;
    bool shown = true;
};

/// The targets one tool works on: dirt, marks, wounds or germs. The group
/// holds their sprites and their ring hints, knows which of them are treated
/// (by tag or by opacity) and counts the ones its tool treated.
///
/// Sprites and rings are added in separate calls, so that a scene keeps the
/// order it creates its nodes in; a ring pairs with the target of the same
/// index.
class TargetGroup {
public:
    using Treated = RingHints::Treated;
    /// The tag of a treated target in the body clinics; the teeth use 5.
    static constexpr int kTreatedTag = RingHints::kTreatedTag;

    TargetGroup() = default;
    explicit TargetGroup(Treated treated, int treatedTag = kTreatedTag);

    // --- building --------------------------------------------------------------
    /// One sprite for each place of `table`, added to `parent`.
    void addTargets(engine::Node* parent, const Target_Table& table);
    /// The same with the picture of the n-th target (from 1) given by `picture`.
    void addTargets(engine::Node* parent, const Target_Table& table,
                    const std::function<std::string(int)>& picture);
    /// A sprite made elsewhere joins the group.
    void adopt(engine::Sprite* target);
    /// A hidden ring on each of `places`, added to `parent` at `z`, and
    /// paired with the targets in order.
    void addRings(engine::Node* parent, const std::vector<engine::Vec2>& places, int z);
    /// A hidden ring on each target's place.
    void addRingsOnTargets(engine::Node* parent, int z);
    /// Pairs the targets with the rings of `other`: two tools that work the
    /// same spots one after the other show the same rings.
    void shareRings(const TargetGroup& other);
    /// A ring that belongs to no target and shows whenever the tool is picked.
    void addLoneRing(engine::Node* ring);

    // --- the targets -----------------------------------------------------------
    size_t size() const { return _targets.size(); }
    engine::Sprite* at(size_t index) const { return _targets[index]; }
    const std::vector<engine::Sprite*>& sprites() const { return _targets; }
    /// The index of `target` in the group, or size() when it is not in it.
    size_t indexOf(const engine::Node* target) const;
    void setVisible(bool visible) const;

    // --- treated and counted ---------------------------------------------------
    Treated treatedBy() const { return _treated; }
    int treatedTag() const { return _treatedTag; }
    bool isTreated(size_t index) const;
    /// Gives the target the treated tag.
    void markTreated(size_t index) const;
    int count() const { return _count; }
    /// Counts one more treated target; true when that was the last.
    bool countOne();
    bool isComplete() const { return _count >= static_cast<int>(_targets.size()); }

    // --- the rings -------------------------------------------------------------
    const RingHints& rings() const { return _rings; }
    engine::Node* ring(size_t index) const;
    void showRings() const { _rings.showOnUntreated(); }
    void hideRings() const { _rings.hideAll(); }
    void hideRingOf(size_t index) const { _rings.hideRingOf(index); }

private:
    Treated _treated = Treated::ByTag;
    int _treatedTag = kTreatedTag;
    std::vector<engine::Sprite*> _targets;
    /// Rings made by this group, in the order of the targets.
    std::vector<engine::Node*> _ownRings;
    RingHints _rings;
    int _count = 0;
};

/// One step of building target groups from a table, in the order the scene
/// creates its nodes (draw order and the random draws follow it): the
/// targets of a new group, the rings of a group, or rings it shares.
struct Group_Step {
    enum class Part { Targets, Rings, Shared_Rings };
    std::string group;
    Part part = Part::Targets;
    /// The targets or, for rings, their places and z.
    Target_Table table;
    TargetGroup::Treated treated = TargetGroup::Treated::ByTag;
    /// Shared_Rings: the group whose rings are shared.
    std::string sharedWith;
    /// The picture of the n-th target (from 1) when a pattern cannot say it.
    std::function<std::string(int)> picture;
    /// The scene's own touches, run on the group once the step is built.
    std::function<void(TargetGroup&)> then;

    static Group_Step targets(std::string group, Target_Table table,
                              TargetGroup::Treated treated = TargetGroup::Treated::ByTag);
    static Group_Step rings(std::string group, std::vector<engine::Vec2> places, int z);
    static Group_Step sharing(std::string group, std::string sharedWith);
    Group_Step picturedBy(std::function<std::string(int)> pictureOf) &&;
    Group_Step thenDo(std::function<void(TargetGroup&)> touches) &&;
};
