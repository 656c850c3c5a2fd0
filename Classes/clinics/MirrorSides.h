#pragma once

namespace engine {
class Node;
class SkeletonAnimation;
class Sprite;
struct Vec2;
}  // namespace engine

class ObjectMask;

/// The treated hand or foot of the decoration scene: a picture with two
/// sides, side one with the patient seen through a mirror, and the mode
/// button that flips between them. The accessory worn on the picture moves
/// to its place on each side.
class MirrorSides {
public:
    /// Builds the picture into `scene` in drawing order, with the patient
    /// and, above them, the accessory `item` (hidden, scale 0.8), then the
    /// mode button. The patient is returned.
    engine::SkeletonAnimation* build(engine::Node* scene, bool foot, int patient,
                                     engine::Sprite*& item);
    /// Shows the other side: the mirror belongs to side one; the accessory
    /// goes to its place there, hidden, at scale 0.8.
    void flip(engine::Sprite* item);
    /// The touch at `point` (in the scene's space) is on the mode button.
    bool onModeButton(const engine::Vec2& point) const;

    int getSideMode() const { return Side_Mode; }
    engine::Sprite* getModeButton() const { return Mode_Button; }
    engine::Sprite* getSideOne() const { return Side_One; }
    engine::Sprite* getSideTwo() const { return Side_Two; }
    ObjectMask* getMirrorHole() const { return Mirror_Hole; }

private:
    bool Foot = false;
    int Side_Mode = 1;
    engine::Sprite* Mode_Button = nullptr;
    engine::Sprite* Side_One = nullptr;
    engine::Sprite* Side_Two = nullptr;
    engine::Sprite* Mirror = nullptr;
    ObjectMask* Mirror_Hole = nullptr;
    engine::Sprite* Mirror_Frame = nullptr;
    engine::Sprite* Mirror_Glass = nullptr;
};
