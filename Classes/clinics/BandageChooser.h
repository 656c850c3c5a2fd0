#pragma once

#include <array>
#include <string>

#include "clinics/PopupLayer.h"
#include "engine/base/Types.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

/// The pop-up of nine bandage designs in a 3 x 3 grid over the scene's dark
/// cover, with a frame on the design chosen last. A choice counts only while
/// the chooser stands fully open and at rest: a tap while it opens or closes
/// chooses nothing, so one wound never takes two bandages.
class BandageChooser {
public:
    static constexpr int kDesigns = 9;

    struct Layout {
        std::string background{};
        engine::Vec2 backgroundPlace{};
        /// The design pictures, numbered 1 to 9 row by row from the top left.
        std::string designPicture = "t17thumb%d.png";
        std::array<float, 3> columns{};
        std::array<float, 3> rows{};
        std::string framePicture = "Bandag_Selecte.png";
        engine::Vec2 framePlace{};
        bool frameShown = true;
        engine::Vec2 openPlace{};
        engine::Vec2 closedPlace{};
        PopupLayer::Motion opening{};
        PopupLayer::Motion closing{};
    };

    /// A closed chooser added to `parent` at `z` over `cover`.
    void build(engine::Node* parent, int z, engine::Node* cover, const Layout& layout);
    /// The layout the foot and eye clinics share: the nine designs on
    /// "Popup.png" in the middle of the screen, standing where they are while
    /// they open in `opening` and close in 0.3 s (the cover in 0.2 s).
    static Layout onCentredPopup(PopupLayer::Motion opening);

    void open();
    /// The design (1 to 9) under `worldPoint` while the chooser is open and
    /// at rest; 0 otherwise.
    int choiceAt(const engine::Vec2& worldPoint) const;
    /// Moves the frame (shown or not) to `design` (1 to 9) and closes the chooser.
    void choose(int design);

    /// Open and at rest: a choice can be made.
    bool isReady() const;
    /// Opening, open or closing: the scene below takes no tool.
    bool isShown() const;

    PopupLayer* getLayer() const { return Popup; }
    engine::Sprite* getFrame() const { return Frame; }
    engine::Sprite* getDesign(int design) const;
    const std::array<engine::Sprite*, kDesigns>& getDesigns() const { return Designs; }
    const Layout& getLayout() const { return Plan; }

private:
    PopupLayer* Popup = nullptr;
    engine::Sprite* Frame = nullptr;
    std::array<engine::Sprite*, kDesigns> Designs{};
    Layout Plan;
};
