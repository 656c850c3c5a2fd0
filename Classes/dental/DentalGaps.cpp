/*
 * Holds the teeth of a screen and follows each gap from needing a design to having one. The state
 * lives in the tag of the tooth's dummy sprite, and a ring, where there is one, carries the same
 * tag. `addTooth` returns the index that the other methods take; `markGap` then opens a gap,
 * `gapUnder` finds it beneath a tool and `applyDesign` closes it.
 */
#include "dental/DentalGaps.h"

#include "clinics/RingHints.h"
#include "core/mHelper.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr float kRingScale = 0.5f;
constexpr int kDesignZ = 5;

}  // namespace

int DentalGaps::addTooth(Node* parent, bool upper, int number, Vec2 place,
                         const std::string& designPicture, Sprite* overlay) {
    const char* format = upper ? "Dumy_Char_Up_teeth_%d.png" : "Dumy_Char_Down_teeth_%d.png";
    Tooth tooth;
    tooth.upper = upper;
    tooth.number = number;
    tooth.overlay = overlay;
    tooth.dummy = mHelper::addSprite(parent, mHelper::numbered(format, number), place);
    // Made transparent instead of invisible, because the design is its child and would be hidden
    // along with it.
    tooth.dummy->setOpacity(0);
    const Size size = tooth.dummy->getContentSize();
    // The design sits 5 left of the middle and 10 above it: a dummy of 80 x 100 puts it at (35,
    // 60).
    tooth.design = mHelper::addSprite(tooth.dummy, designPicture,
                                      Vec2(size.width / 2 - 5, 10 + size.height / 2), kDesignZ);
    tooth.design->setVisible(false);
    Teeth.push_back(tooth);
    return static_cast<int>(Teeth.size()) - 1;
}

void DentalGaps::fitDesign(int index, float scale, Vec2 place, float rotation) {
    Sprite* design = tooth(index).design;
    design->setScale(scale);
    design->setPosition(place);
    design->setRotation(rotation);
}

void DentalGaps::fitDesign(int index, float scale, float rotation) {
    // Passing the current position back changes scale and rotation only.
    fitDesign(index, scale, tooth(index).design->getPosition(), rotation);
}

void DentalGaps::addRing(int index, Node* parent, int z) {
    Tooth& gap = Teeth[static_cast<size_t>(index)];
    // The ring copies the dummy's position, so `parent` should share the coordinate space the
    // tooth was placed in.
    gap.ring = RingHints::createRing(parent, gap.dummy->getPosition(), z);
    gap.ring->setScale(kRingScale);
    // Copying the tag keeps the ring in step when the gap was marked before its ring was added;
    // `markGap` covers the opposite order.
    gap.ring->setTag(gap.dummy->getTag());
}

void DentalGaps::markGap(int index) {
    const Tooth& gap = tooth(index);
    gap.dummy->setTag(kNeedsDesign);
    if (gap.ring)
        gap.ring->setTag(kNeedsDesign);
}

bool DentalGaps::needsDesign(int index) const {
    return tooth(index).dummy->getTag() == kNeedsDesign;
}

bool DentalGaps::isDesigned(int index) const {
    return tooth(index).dummy->getTag() == kDesigned;
}

int DentalGaps::gapUnder(const Rect& tip) const {
    for (size_t k = 0; k < Teeth.size(); ++k) {
        const int index = static_cast<int>(k);
        // The box is in the space of the tooth's parent, so `tip` must be too. Where several gaps
        // overlap the tip, the one added first wins.
        if (needsDesign(index) && Teeth[k].dummy->getBoundingBox().intersectsRect(tip))
            return index;
    }
    return -1;
}

void DentalGaps::applyDesign(int index, int design) {
    const Tooth& gap = tooth(index);
    // From here on `needsDesign` is false for this tooth, so `gapUnder` and `showRings` pass over
    // it.
    gap.dummy->setTag(kDesigned);
    if (gap.ring)
        gap.ring->setTag(kDesigned);
    if (gap.overlay)
        gap.overlay->setScale(1);
    gap.design->setTexture(mHelper::numbered("Design_teeth_Use_%d.png", design));
    gap.design->setVisible(true);
}

void DentalGaps::showRings() {
    for (size_t k = 0; k < Teeth.size(); ++k) {
        // Gaps already designed keep their ring hidden, while `hideRings` hides every ring
        // whatever its state.
        if (Teeth[k].ring && needsDesign(static_cast<int>(k)))
            Teeth[k].ring->setVisible(true);
    }
}

void DentalGaps::hideRings() {
    for (const Tooth& gap : Teeth) {
        if (gap.ring)
            gap.ring->setVisible(false);
    }
}

int DentalGaps::find(bool upper, int number) const {
    for (size_t k = 0; k < Teeth.size(); ++k) {
        // Both jaw and number must match, since an upper and a lower tooth may have the same
        // number.
        if (Teeth[k].upper == upper && Teeth[k].number == number)
            return static_cast<int>(k);
    }
    return -1;
}
