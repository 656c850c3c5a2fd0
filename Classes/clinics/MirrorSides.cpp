/*
 * Lays out the hand or foot picture as stacked sprites and swaps which of them show. build() has
 * to run before flip(): it stores the hand-or-foot choice and the sprite pointers that flip()
 * works on, while the accessory stays with the caller, who passes it in again. Side_Mode, 1 or 2,
 * decides texture, place and visibility at each flip.
 */
#include "clinics/MirrorSides.h"

#include <initializer_list>

#include "clinics/Body_Patient.h"
#include "clinics/ToolContact.h"
#include "core/ObjectMask.h"
#include "core/mHelper.h"
// ObjectMask keeps its target in a RefPtr.
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"

using namespace engine;

namespace {

const Vec2 kCentre(384, 512);
const Vec2 kMirrorPlace(708, 841.5f);
constexpr float kItemScale = 0.8f;

/// The sides of the hand and of the foot: their pictures (numbered by
/// patient), the accessory's place on each and the mode button shown on each.
struct Sides {
    const char* one;
    const char* two;
    Vec2 twoPlace;
    Vec2 itemOnOne;
    Vec2 itemOnTwo;
    const char* buttonOnOne;
    const char* buttonOnTwo;
};
const Sides kHandSides{
    "BackHand%d.png", "Frontcha%d.png", {407, 445},      {270, 500},
    {400, 500},       "handback.png",   "handfront.png",
};
const Sides kFootSides{
    "char_Foot_Front_%d.png", "char_Foot_Back_%d.png", {407, 575}, {400, 500}, {320, 555},
    "Draw_footback.png",      "Draw_footfront.png",
};

}  // namespace

SkeletonAnimation* MirrorSides::build(Node* scene, bool foot, int patient, Sprite*& item) {
    Foot = foot;
    const Sides& sides = Foot ? kFootSides : kHandSides;

    Sprite* background = mHelper::addSprite(scene, "footbg.png", kCentre);
    Mirror = mHelper::addSprite(scene, "Foot_Mirror1.png", kMirrorPlace);
    Sprite* mirrorShape = mHelper::addSprite(scene, "Foot_Mirror2.png", kMirrorPlace);
    SkeletonAnimation* skeleton =
        Body_Patient::create(scene, Patient_Scene::Color_Foot_Hand, patient);

    // A copy of the background with the mirror's shape cut out, laid over the
    // patient: the patient shows only in the mirror.
    Mirror_Hole = ObjectMask::createMaskForObject(background, mirrorShape);
    Mirror_Hole->setPosition(0, 0);
    scene->addChild(Mirror_Hole, 0);
    Mirror_Hole->mask();
    // The shape serves for the cut; left visible it would stand in the scene as a sprite.
    mirrorShape->setVisible(false);

    // The cut-out copy covers the first Foot_Mirror1 outside the hole, so the frame is drawn a
    // second time above it, with the glass on top.
    Mirror_Frame = mHelper::addSprite(scene, "Foot_Mirror1.png", kMirrorPlace);
    Mirror_Glass = mHelper::addSprite(scene, "Foot_Mirror3.png", kMirrorPlace);
    mHelper::addSprite(scene, "foobgblack.png", kCentre);
    mHelper::addSprite(scene, "footpanel.png", Vec2(384, 103));

    Side_One = mHelper::addSprite(scene, mHelper::numbered(sides.one, patient), Vec2(307, 472));
    Side_Two = mHelper::addSprite(scene, mHelper::numbered(sides.two, patient), sides.twoPlace);
    Side_Two->setVisible(false);

    item = mHelper::addSprite(scene, "tattoo1.png", sides.itemOnOne, 1);
    item->setScale(kItemScale);
    item->setVisible(false);

    Mode_Button = mHelper::addSprite(scene, sides.buttonOnOne, Vec2(670, 430));
    return skeleton;
}

void MirrorSides::flip(Sprite* item) {
    const Sides& sides = Foot ? kFootSides : kHandSides;
    // From side 1 this gives mode 2, the buttonOnTwo picture and, for a hand, the accessory at
    // (400, 500); the next flip returns to mode 1 and (270, 500).
    const bool toSideTwo = Side_Mode == 1;
    Side_Mode = toSideTwo ? 2 : 1;
    Mode_Button->setTexture(toSideTwo ? sides.buttonOnTwo : sides.buttonOnOne);
    item->setPosition(toSideTwo ? sides.itemOnTwo : sides.itemOnOne);
    // The list type is spelled out because Sprite and ObjectMask pointers mix here. The patient is
    // not in the list, so its visibility stays as it was.
    for (Node* node :
         std::initializer_list<Node*>{Mirror, Mirror_Hole, Mirror_Frame, Mirror_Glass, Side_One}) {
        node->setVisible(!toSideTwo);
    }
    Side_Two->setVisible(toSideTwo);

    item->setVisible(false);
    item->setScale(kItemScale);
}

bool MirrorSides::onModeButton(const Vec2& point) const {
    // Before build() there is no button yet, so the answer is false.
    return Mode_Button && ToolContact::contains(Mode_Button, point);
}
