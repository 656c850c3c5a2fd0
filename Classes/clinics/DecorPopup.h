#pragma once

#include "engine/base/Types.h"

class PopupLayer;

namespace engine {
class Sprite;
}

/// How the pop-ups of a decoration scene (its choosers and the photo frame)
/// open and close over the scene's cover.
class DecorPopup {
public:
    DecorPopup() = delete;

    /// The pop-ups rest here while closed, below the screen's top edge.
    static constexpr float kParkedY = 1024;

    /// The close button of a board or frame: beside its top-right corner,
    /// `inset` to the left.
    static engine::Vec2 closeButtonPlace(const engine::Sprite* board, const engine::Sprite* button,
                                         float inset = 30);

    /// After 0.15 s the cover darkens and the pop-up grows to its open place,
    /// both in 0.2 s.
    static void open(PopupLayer* popup);
    /// The tap, the close button's press, and the opening played backwards.
    static void closeWithButton(PopupLayer* popup, engine::Sprite* closeButton);
    /// After a choice: the chosen picture presses (to 0.8 and back,
    /// `pulseSeconds` each); the pop-up waits 0.4 s and shrinks away in
    /// 0.2 s; the cover waits `coverWait` and clears in 0.2 s, and keeps the
    /// scene waiting for at least `coverBusy`.
    static void closeAfterChoice(PopupLayer* popup, engine::Sprite* chosen, float pulseSeconds,
                                 float coverWait = 0.55f, float coverBusy = 0.4f);
};
