/*
 * Pairs targets with rings and switches ring visibility according to the state of the targets.
 * showOnUntreated only turns rings on and leaves the others as they are, so a ring goes dark again
 * only through hideAll or hideRingOf.
 */
#include "clinics/RingHints.h"

#include "engine/scene/ParticleSystem.h"

engine::ParticleSystem* RingHints::createRing(engine::Node* parent, const engine::Vec2& position,
                                              int z) {
    engine::ParticleSystem* ring = engine::ParticleSystem::create(kRingFile);
    ring->setPosition(position);
    ring->setVisible(false);
    parent->addChild(ring, z);
    return ring;
}

bool RingHints::isTreated(const engine::Node* target, Treated treated, int treatedTag) {
    return treated == Treated::ByTag ? target->getTag() == treatedTag : target->getOpacity() == 0;
}

void RingHints::add(engine::Node* target, engine::Node* ring) {
    _pairs.push_back({target, ring});
}

void RingHints::showOnUntreated() const {
    for (const Pair& pair : _pairs) {
        // The null test comes first because isTreated reads the target's tag or opacity.
        if (!pair.target || !isTreated(pair.target, _treated, _treatedTag))
            pair.ring->setVisible(true);
    }
}

void RingHints::hideAll() const {
    for (const Pair& pair : _pairs)
        pair.ring->setVisible(false);
}

void RingHints::hideRingOf(size_t index) const {
    if (index < _pairs.size())
        _pairs[index].ring->setVisible(false);
}
