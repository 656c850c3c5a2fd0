#pragma once

#include "dental/DentalDesignPopup.h"
#include "dental/DentalGaps.h"
#include "engine/base/Types.h"

namespace engine {
class Sprite;
}

/// The design tool of the teeth screens with gaps: brought over a gap that
/// needs a design it opens the pop-up of nine designs and goes back to the
/// panel; the design chosen there goes onto that gap.
class DentalDesigner {
public:
    DentalGaps& gaps() { return Gaps; }
    const DentalGaps& gaps() const { return Gaps; }
    DentalDesignPopup& popup() { return Popup; }
    const DentalDesignPopup& popup() const { return Popup; }

    /// The tool's work with its tip at `tip`: over a gap that needs a design
    /// the rings fold, the hint bubble folds, the pop-up opens and `tool`
    /// flies back to `holder`, which shows again once it is there. True then:
    /// the drag is over.
    bool openOver(const engine::Rect& tip, engine::Sprite* hintBubble, engine::Sprite* tool,
                  engine::Sprite* holder);
    /// A touch at `worldPoint` while the pop-up is up: the design touched
    /// goes onto the selected gap (with the tap sound) and the pop-up
    /// closes. The design, 0 when none was touched.
    int choose(engine::Vec2 worldPoint);

    /// The gap the pop-up was opened for, -1 before the first.
    int selectedGap() const { return Selected_Gap; }
    int designCount() const { return Design_Count; }

private:
    DentalGaps Gaps;
    DentalDesignPopup Popup;
    int Selected_Gap = -1;
    int Design_Count = 0;
};
