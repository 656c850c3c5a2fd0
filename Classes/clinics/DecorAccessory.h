#pragma once

#include <string>

#include "clinics/DecorChooser.h"

namespace engine {
class Node;
class Sprite;
struct Vec2;
}  // namespace engine

/// The accessory pop-up of a decoration scene: the panel button that opens
/// it and a chooser of nine accessories whose frame stands on the one chosen
/// last. How a chosen accessory is worn is the scene's own rule.
class DecorAccessory {
public:
    void buildButton(engine::Node* panel, const std::string& picture, const engine::Vec2& place);
    /// The chooser with `thumbnails` (a printf format with the entry number);
    /// its frame stands on entry 1 from the start, or shows only once one is
    /// chosen.
    void buildChooser(engine::Node* parent, int z, engine::Node* cover, const char* thumbnails,
                      bool frameAtStart = false);

    /// A tap on the button at `panelPoint` (in the panel's space): the tap,
    /// the button's press and the chooser opens. False when it missed.
    bool pressAt(const engine::Vec2& panelPoint);
    /// A tap on the chooser's close button closes it.
    bool closeAt(const engine::Vec2& worldPoint) { return Chooser.closeAt(worldPoint); }
    /// The touch ending over an entry chooses it: the tap, the frame moves
    /// onto it and shows, and the chooser closes after the choice. The entry,
    /// 1 to 9, or 0 when it chose nothing.
    int chooseAt(const engine::Vec2& worldPoint);

    engine::Sprite* getButton() const { return Button; }
    const DecorChooser& getChooser() const { return Chooser; }

private:
    engine::Sprite* Button = nullptr;
    DecorChooser Chooser;
};
