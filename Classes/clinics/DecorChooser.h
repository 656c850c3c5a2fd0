#pragma once

#include <array>

#include "clinics/DecorDrawing.h"
#include "engine/base/Types.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class PopupLayer;

/// A chooser of a decoration scene: a pop-up with a board, its close button,
/// a selection frame and nine entries on a 3 x 3 grid, each an invisible
/// touch area with its picture at the same place.
class DecorChooser {
public:
    static constexpr int kEntries = DecorDrawing::kEntries;

    /// What the chooser holds besides its layer.
    struct Parts {
        engine::Sprite* Board = nullptr;
        engine::Sprite* Close_Button = nullptr;
        engine::Sprite* Selection_Frame = nullptr;
        std::array<engine::Sprite*, kEntries> Touch_Areas{};
        std::array<engine::Sprite*, kEntries> Pictures{};
    };

    /// The pictures and the grid. Picture names are printf formats with the
    /// entry number, or fixed names.
    struct Layout {
        const char* touchArea = "";
        const char* picture = "";
        engine::Vec2 firstEntry{200, 665};
        /// The step from one entry to the next in a row; 0: the selection
        /// frame's width and 45 more.
        float column = 0;
        /// How far each row lies below the one before; the third row is
        /// raised again by `thirdRowRaise`.
        float rowStep = 175;
        float thirdRowRaise = 4.3f;
        /// The close button's place is its and the board's size together,
        /// less this to the left.
        float closeInset = 30;
        /// The selection frame at start: on entry 1, shifted by this.
        engine::Vec2 frameShift;
        bool frameShown = true;
    };

    /// Builds the chooser, closed, into `parent` at z `z`, over `cover`.
    void build(engine::Node* parent, int z, engine::Node* cover, const Layout& layout);

    /// The first entry whose touch area holds `worldPoint`, 1 to 9; 0 when
    /// none does or the chooser is closed.
    int entryAt(const engine::Vec2& worldPoint) const;
    /// A tap on the close button closes the chooser; false when the button
    /// does not hold `worldPoint` or the chooser is closed.
    bool closeAt(const engine::Vec2& worldPoint);
    /// The picture of entry 1 to 9.
    engine::Sprite* picture(int entry) const;
    /// The selection frame moves onto entry 1 to 9, shifted by `shift`; it
    /// stays shown or hidden as it was.
    void moveFrameTo(int entry, const engine::Vec2& shift = engine::Vec2());
    void showFrame(bool shown);

    PopupLayer* getLayer() const { return Layer; }
    const Parts& getParts() const { return Chooser_Parts; }

private:
    PopupLayer* Layer = nullptr;
    Parts Chooser_Parts;
};
