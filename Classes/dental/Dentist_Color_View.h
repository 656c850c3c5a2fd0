#pragma once

#include <array>
#include <string>
#include <vector>

#include "clinics/DecorAccessory.h"
#include "clinics/DecorChooser.h"
#include "clinics/DecorOrnament.h"
#include "clinics/DecorPalette.h"
#include "clinics/DecorPhoto.h"
#include "clinics/PopupLayer.h"
#include "core/SceneBase.h"

namespace engine {
class Layer;
class Sprite;
}  // namespace engine

class Setting_panel;

/// The last scene of a teeth visit, in two stages. The teeth stage: a paint
/// tool tints every tooth it reaches with the chosen tooth colour and a
/// sticker tool puts the chosen tooth sticker on a tooth, each chosen in its
/// own chooser. Next (once) ends it: the teeth tools leave and the drawing
/// tools, the face ornaments and the camera of the face decoration come in.
/// The scene has no exit of its own.
class Dentist_Color_View : public SceneBase {
public:
    static constexpr int kTeeth = 10;
    static constexpr int kEntries = DecorDrawing::kEntries;
    /// `Open_Popup` values.
    static constexpr int kTeethColorPopup = 1;
    static constexpr int kTeethStickerPopup = 2;
    static constexpr int kColorPopup = DecorPalette::kColorPopup;
    static constexpr int kStickerPopup = DecorPalette::kStickerPopup;
    static constexpr int kItemPopup = 5;
    /// `Selected_Tool` values.
    static constexpr int kPaintTool = 1;
    static constexpr int kStickerTool = 2;
    static constexpr int kOrnament = 3;
    /// A tooth's tag once tinted with the current colour; its opacity while
    /// it carries the current sticker.
    static constexpr int kTintedTag = 1;
    static constexpr uint8_t kStickeredOpacity = 254;
    /// The tooth colour that tints without the colour overlay.
    static constexpr int kPlainColor = 8;
    static const std::array<engine::Color3B, kEntries> kTeethColors;

    static engine::Scene* createScene();
    static Dentist_Color_View* create();

    Dentist_Color_View() = default;
    ~Dentist_Color_View() override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode code, engine::Event* event) override;

    /// Draws the scene without its buttons into a photo and opens the frame.
    void Take_Photo();

    // --- state, for tests -------------------------------------------------------
    bool isDecorationStage() const { return Decoration_Stage; }
    int getSelectedTool() const { return Selected_Tool; }
    int getOpenPopup() const { return Open_Popup; }
    int getTeethColorNo() const { return Teeth_Color_No; }
    int getTeethStickerNo() const { return Teeth_Sticker_No; }
    const DecorDrawing& getDrawing() const { return Palette.getDrawing(); }
    engine::Sprite* toothUp(int i) const { return Teeth_Up[slot(i)]; }
    engine::Sprite* toothDown(int i) const { return Teeth_Down[slot(i)]; }
    engine::Sprite* targetUp(int i) const { return Target_Up[slot(i)]; }
    engine::Sprite* targetDown(int i) const { return Target_Down[slot(i)]; }
    engine::Sprite* colorUp(int i) const { return Color_Up[slot(i)]; }
    engine::Sprite* colorDown(int i) const { return Color_Down[slot(i)]; }
    engine::Sprite* stickerUp(int i) const { return Sticker_Up[slot(i)]; }
    engine::Sprite* stickerDown(int i) const { return Sticker_Down[slot(i)]; }
    engine::Sprite* getColorTool() const { return Color_Tool; }
    engine::Sprite* getStickerTool() const { return Sticker_Tool; }
    engine::Sprite* dragTool(int tool) const { return Drag_Tools[slot(tool)]; }
    engine::Sprite* getBrushTip() const { return Brush_Tip; }
    engine::Sprite* getNextButton() const { return Next_Button; }
    engine::Sprite* getCameraButton() const { return Photo.getCameraButton(); }
    engine::Sprite* getItemButton() const { return Accessory.getButton(); }
    engine::Sprite* getDrawingButton(int index) const { return Palette.getButton(index); }
    engine::Sprite* getTeethColorButton() const { return Teeth_Color_Button; }
    engine::Sprite* getTeethStickerButton() const { return Teeth_Sticker_Button; }
    engine::Sprite* getFaceItem() const { return Face_Item; }
    engine::Sprite* getItemSprite() const { return Item_Sprite; }
    engine::Sprite* getDarkCover() const { return Dark_Cover; }
    engine::Layer* getToolPanel() const { return Tool_Panel; }
    PopupLayer* getPhotoLayer() const { return Photo.getLayer(); }
    const DecorChooser& getTeethColors() const { return Teeth_Color_Popup; }
    const DecorChooser& getTeethStickers() const { return Teeth_Sticker_Popup; }
    const DecorChooser& getItems() const { return Accessory.getChooser(); }
    const DecorChooser& getColours() const { return Palette.getColours(); }
    const DecorChooser& getStickers() const { return Palette.getStickers(); }
    engine::Sprite* getSaveButton() const { return Photo.getSaveButton(); }

private:
    static size_t slot(int number) { return static_cast<size_t>(number - 1); }
    static bool isCollapsed(const engine::Node* node);

    // Building, in the order of init.
    void addPatient();
    void addTeeth();
    void addPanel();
    void addTeethTool(int tool, const char* picture, const engine::Vec2& place,
                      const engine::Vec2& anchor);
    void addChoosers();

    // Touch began, when a pop-up is open / when none is.
    void touchOpenPopup();
    void touchScene();
    bool pickTeethTool(int tool);
    void pressButton(engine::Sprite* button);
    /// Ends the teeth stage (once): the teeth tools leave, the drawing tools,
    /// the ornament button and the camera come in.
    void enterDecorationStage();

    /// The drag copy and the tip at the finger, then the teeth it reaches.
    void dragTeethTool();
    void tintTeeth();
    void stickTeeth();
    bool reaches(const engine::Sprite* target) const;
    void tint(engine::Sprite* tooth, engine::Sprite* overlay);
    void releaseTeethTool();

    // Choices.
    void chooseTeethColor(int entry);
    void chooseTeethSticker(int entry);
    void chooseItem(int entry);
    /// The chosen picture on the paint or sticker tool and on its drag copy.
    void showOnTool(int tool, const std::string& picture);

    bool isPopupOpen() const { return Photo.getLayer()->isOpen(); }
    bool isCoverClear() const { return Photo.getLayer()->isCoverClear(); }
    /// The touch point in `space`'s coordinates; false while `space` is
    /// collapsed (scale 0), when nothing in it can be hit.
    bool touchIn(const engine::Node* space, engine::Vec2& point) const;
    std::vector<engine::Node*> buttonsOutOfThePhoto() const;

    Setting_panel* Setting_Layer = nullptr;
    std::array<engine::Sprite*, kTeeth> Teeth_Up{};
    std::array<engine::Sprite*, kTeeth> Teeth_Down{};
    std::array<engine::Sprite*, kTeeth> Target_Up{};
    std::array<engine::Sprite*, kTeeth> Target_Down{};
    std::array<engine::Sprite*, kTeeth> Sticker_Up{};
    std::array<engine::Sprite*, kTeeth> Sticker_Down{};
    std::array<engine::Sprite*, kTeeth> Color_Up{};
    std::array<engine::Sprite*, kTeeth> Color_Down{};
    int Teeth_Color_No = 1;
    int Teeth_Sticker_No = 1;
    int Selected_Tool = 0;
    int Open_Popup = 0;
    bool Decoration_Stage = false;

    engine::Sprite* Face_Item = nullptr;
    engine::Sprite* Item_Sprite = nullptr;
    DecorOrnament Ornament;
    engine::Layer* Tool_Panel = nullptr;
    engine::Sprite* Panel_Background = nullptr;
    engine::Sprite* Color_Tool = nullptr;
    engine::Sprite* Sticker_Tool = nullptr;
    std::array<engine::Sprite*, 2> Drag_Tools{};
    /// On the paint tool, the sticker tool and their drag copies, in that order.
    std::array<engine::Sprite*, 4> Tool_Part{};
    engine::Sprite* Teeth_Color_Button = nullptr;
    engine::Sprite* Teeth_Sticker_Button = nullptr;
    engine::Sprite* Next_Button = nullptr;
    engine::Sprite* Brush_Tip = nullptr;
    engine::Sprite* Dark_Cover = nullptr;

    DecorPalette Palette;
    DecorAccessory Accessory;
    DecorChooser Teeth_Color_Popup;
    DecorChooser Teeth_Sticker_Popup;
    DecorPhoto Photo;
};
