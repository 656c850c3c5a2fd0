#pragma once

#include <array>

#include "engine/base/Types.h"

class PopupLayer;

namespace engine {
class Node;
class Sprite;
}  // namespace engine

/// The pop-up of nine tooth designs over a dark cover. It opens after a short
/// wait and can only be closed by choosing a design.
class DentalDesignPopup {
public:
    static constexpr int kDesigns = 9;

    /// The cover and the closed pop-up go into `scene`.
    void build(engine::Node* scene);

    void open();
    /// Up and at rest: a design may be chosen.
    bool isOpen() const;
    /// Not closed and at rest: opening, open or closing.
    bool isUp() const;
    /// The design (1 to 9) whose picture holds `worldPoint`; 0 for none or
    /// while the pop-up is not open.
    int choiceAt(engine::Vec2 worldPoint) const;
    /// The chosen picture presses and the pop-up closes behind it.
    void closeAfter(int design);

    PopupLayer* layer() const { return Layer; }
    engine::Node* cover() const;
    /// Design `design` (1 to 9).
    engine::Sprite* choice(int design) const;

private:
    PopupLayer* Layer = nullptr;
    std::array<engine::Sprite*, kDesigns> Choices{};
};
