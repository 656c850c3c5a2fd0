/*
 * Builds groups of target sprites with their rings and keeps track of treatment. Rings find their
 * targets by index at the moment they are added, so the targets have to be in the group first.
 * Marking and counting are separate: markTreated changes a sprite's tag, countOne changes the
 * number, and neither does the other's work. Group_Step only describes such building as data, with
 * one factory for each kind of step.
 */
#include "clinics/TargetGroup.h"

#include <utility>

#include "core/mHelper.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

std::string pictureOf(const std::string& picture, int number) {
    // A name without the pattern is used as it is, so every place gets the same picture.
    if (picture.find("%d") == std::string::npos)
        return picture;
    return mHelper::numbered(picture.c_str(), number);
}

}  // namespace

TargetGroup::TargetGroup(Treated treated, int treatedTag)
    : _treated(treated), _treatedTag(treatedTag), _rings(treated, treatedTag) {}

void TargetGroup::addTargets(Node* parent, const Target_Table& table) {
    const std::string& picture = table.picture;
    // The reference capture holds because the function is called only while this call, and so the
    // table, is alive.
    addTargets(parent, table, [&picture](int number) { return pictureOf(picture, number); });
}

void TargetGroup::addTargets(Node* parent, const Target_Table& table,
                             const std::function<std::string(int)>& picture) {
    for (size_t i = 0; i < table.places.size(); ++i) {
        Sprite* target =
            mHelper::addSprite(parent, picture(static_cast<int>(i) + 1), table.places[i], table.z);
        target->setVisible(table.shown);
        adopt(target);
    }
}

void TargetGroup::adopt(Sprite* target) {
    _targets.push_back(target);
}

void TargetGroup::addRings(Node* parent, const std::vector<Vec2>& places, int z) {
    for (const Vec2& place : places) {
        Node* ring = RingHints::createRing(parent, place, z);
        // Taken before the push, so it is the new ring's own index. With 3 targets and 5 places in
        // a group without rings, rings 0 to 2 get targets and rings 3 and 4 get null, which makes
        // them show each time.
        const size_t index = _ownRings.size();
        _ownRings.push_back(ring);
        _rings.add(index < _targets.size() ? _targets[index] : nullptr, ring);
    }
}

void TargetGroup::addRingsOnTargets(Node* parent, int z) {
    std::vector<Vec2> places;
    for (const Sprite* target : _targets)
        places.push_back(target->getPosition());
    // The places start at target 0 but pairing goes on from the rings already held, so the two
    // match only in a group that has no rings yet.
    addRings(parent, places, z);
}

void TargetGroup::shareRings(const TargetGroup& other) {
    // Stops at the shorter list: 4 targets and 6 rings make 4 pairs. Only pointers are copied, so
    // hiding a ring through one group hides it for the other.
    for (size_t i = 0; i < _targets.size() && i < other._ownRings.size(); ++i) {
        _ownRings.push_back(other._ownRings[i]);
        _rings.add(_targets[i], other._ownRings[i]);
    }
}

void TargetGroup::addLoneRing(Node* ring) {
    // The ring takes up an index, so adding it before the targets' own rings would shift their
    // pairing by one.
    _ownRings.push_back(ring);
    _rings.add(nullptr, ring);
}

size_t TargetGroup::indexOf(const Node* target) const {
    for (size_t i = 0; i < _targets.size(); ++i) {
        if (_targets[i] == target)
            return i;
    }
    return _targets.size();
}

void TargetGroup::setVisible(bool visible) const {
    for (Sprite* target : _targets)
        target->setVisible(visible);
}

bool TargetGroup::isTreated(size_t index) const {
    return RingHints::isTreated(_targets[index], _treated, _treatedTag);
}

void TargetGroup::markTreated(size_t index) const {
    // This makes isTreated true only in a ByTag group; a ByOpacity group looks for opacity 0
    // instead.
    _targets[index]->setTag(_treatedTag);
}

bool TargetGroup::countOne() {
    ++_count;
    // True for one call only: with 3 targets the third call returns true and a fourth false, while
    // isComplete stays true.
    return _count == static_cast<int>(_targets.size());
}

Node* TargetGroup::ring(size_t index) const {
    return index < _ownRings.size() ? _ownRings[index] : nullptr;
}

Group_Step Group_Step::targets(std::string group, Target_Table table,
                               TargetGroup::Treated treated) {
    Group_Step step;
    step.group = std::move(group);
    step.table = std::move(table);
    step.treated = treated;
    return step;
}

Group_Step Group_Step::rings(std::string group, std::vector<Vec2> places, int z) {
    Group_Step step;
    step.group = std::move(group);
    step.part = Part::Rings;
    step.table.places = std::move(places);
    step.table.z = z;
    return step;
}

Group_Step Group_Step::sharing(std::string group, std::string sharedWith) {
    Group_Step step;
    step.group = std::move(group);
    step.part = Part::Shared_Rings;
    step.sharedWith = std::move(sharedWith);
    return step;
}

Group_Step Group_Step::picturedBy(std::function<std::string(int)> pictureOf) && {
    picture = std::move(pictureOf);
    // Moved out by value, so a chain on a temporary ends in a step of its own and not in a
    // reference to something about to expire.
    return std::move(*this);
}

Group_Step Group_Step::thenDo(std::function<void(TargetGroup&)> touches) && {
    then = std::move(touches);
    return std::move(*this);
}
