#pragma once

#include <array>

#include "core/SceneBase.h"

namespace engine {
class Layer;
class RenderTexture;
class SkeletonAnimation;
class Sprite;
}  // namespace engine

class ObjectMask;
class Setting_panel;

/// The decoration scene that closes a visit to a body clinic: the treated
/// hand, foot, ear or face is painted with nine colours, stamped with
/// stickers, erased and given one accessory, and a photo of it can be saved
/// to the gallery. `Current_Lavel` picks the variant. The scene has no exit
/// of its own: the back key and the settings panel lead away.
///
/// What is open is read from `Dark_Cover`: a chooser or the photo frame is
/// open while the cover stands at opacity 255 and runs no action; painting,
/// stamping and the panel buttons need it at 0 and idle.
class Color_View : public SceneBase {
public:
    enum class Variant { None, Foot, Hand, Ear, Face };

    static constexpr int kEntries = 9;
    /// `Open_Popup` values.
    static constexpr int kColorPopup = 3;
    static constexpr int kStickerPopup = 4;
    static constexpr int kItemPopup = 5;
    /// The tag of the photo inside `Photo_Layer`.
    static constexpr int kPhotoTag = 5;
    static constexpr int kDraggingItem = 3;
    static constexpr const char* kPhotoFile = "Image_Save.png";

    /// What a chooser holds besides its layer.
    struct Chooser_Parts {
        engine::Sprite* Board = nullptr;
        engine::Sprite* Close_Button = nullptr;
        engine::Sprite* Selection_Frame = nullptr;
        std::array<engine::Sprite*, kEntries> Touch_Areas{};
        std::array<engine::Sprite*, kEntries> Pictures{};
    };

    static engine::Scene* createScene();
    static Color_View* create();
    /// The variant of a `Current_Lavel` value.
    static Variant variantOf(int currentLavel);

    Color_View() = default;
    ~Color_View() override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode code, engine::Event* event) override;

    /// Hand and foot: shows the other side of the picture; the painting and
    /// the accessory are gone.
    void SetMode();
    /// Draws the scene without its buttons into a photo and opens the frame.
    void Take_Photo();

    Variant getVariant() const { return Scene_Variant; }
    engine::SkeletonAnimation* getCharSkeleton() const { return Char_Skeleton; }
    engine::RenderTexture* getCanvas() const { return Canvas; }
    int getColorNo() const { return Color_No; }
    int getStickerNo() const { return Sticker_No; }
    int getItemNo() const { return Item_No; }
    bool isPaintOn() const { return Paint_On; }
    bool isEraserOn() const { return Eraser_On; }
    int getOpenPopup() const { return Open_Popup; }
    int getSideMode() const { return Side_Mode; }
    engine::Sprite* getItemSprite() const { return Item_Sprite; }
    engine::Sprite* getDarkCover() const { return Dark_Cover; }
    engine::Layer* getToolPanel() const { return Tool_Panel; }
    engine::Layer* getColorPopup() const { return Color_Popup; }
    engine::Layer* getStickerPopup() const { return Sticker_Popup; }
    engine::Layer* getItemPopup() const { return Item_Popup; }
    engine::Layer* getPhotoLayer() const { return Photo_Layer; }
    const Chooser_Parts& getColorParts() const { return Color_Parts; }
    const Chooser_Parts& getStickerParts() const { return Sticker_Parts; }
    const Chooser_Parts& getItemParts() const { return Item_Parts; }
    engine::Sprite* getModeButton() const { return Mode_Button; }
    engine::Sprite* getItemButton() const { return Item_Button; }
    engine::Sprite* getCameraButton() const { return Camera_Button; }
    engine::Sprite* getDrawingButton(int index) const { return Drawing_Buttons[index]; }
    engine::Sprite* getSaveButton() const { return Save_Button; }
    engine::Sprite* getPhotoCloseButton() const { return Photo_Close; }
    engine::Sprite* getSideOne() const { return Side_One; }
    engine::Sprite* getSideTwo() const { return Side_Two; }
    ObjectMask* getMirrorHole() const { return Mirror_Hole; }
    Setting_panel* getSettingPanel() const { return Setting_Layer; }

private:
    // Building, in the order of init.
    void addHandOrFoot();
    void addEar();
    void addFace();
    void addCommonNodes();
    void addChoosers();
    engine::Layer* addChooser(Chooser_Parts& parts, int popup);

    // The pop-up protocol.
    void openPopup(engine::Layer* layer);
    void closeWithButton(engine::Layer* layer, engine::Sprite* closeButton);
    void closeAfterChoice(engine::Layer* layer, engine::Sprite* chosen, float pulse);
    bool isPopupOpen() const;
    bool isCoverClear() const;
    /// A chooser's layer and parts by its `Open_Popup` value; both null for
    /// any other value.
    struct Chooser {
        engine::Layer* layer = nullptr;
        const Chooser_Parts* parts = nullptr;
    };
    Chooser chooser(int popup) const;

    // Touch began, when a pop-up is open / when none is.
    void touchOpenPopup();
    bool touchScene();
    /// The first touch area of the chooser under the touch, 1 to 9, or 0.
    int chooserEntryAt(int popup) const;
    void choose(int popup, int entry);

    /// Brush stamps one unit apart from `current` back to `previous`.
    void paintStroke(const engine::Vec2& current, const engine::Vec2& previous);
    void stampSticker();
    void Save_Photo();

    /// The touch point in `node`'s space; false when it has collapsed
    /// (scale 0), as a closed pop-up has, and nothing in it can be hit.
    bool pointIn(const engine::Node* node, engine::Vec2& point) const;
    /// The touch lies in the node's bounding box, tested in its parent's space.
    bool hits(const engine::Node* button) const;

    Variant Scene_Variant = Variant::None;
    Setting_panel* Setting_Layer = nullptr;
    engine::SkeletonAnimation* Char_Skeleton = nullptr;
    engine::RenderTexture* Canvas = nullptr;
    std::array<engine::Color3B, kEntries> Brush_Colors{};
    int Color_No = 1;
    int Sticker_No = 0;
    int Item_No = 0;
    bool Paint_On = false;
    bool Eraser_On = false;
    int Open_Popup = 0;
    int Dragging_Item = 0;
    int Side_Mode = 1;

    engine::Sprite* Item_Sprite = nullptr;
    engine::Sprite* Dark_Cover = nullptr;
    engine::Layer* Tool_Panel = nullptr;
    engine::Layer* Color_Popup = nullptr;
    engine::Layer* Sticker_Popup = nullptr;
    engine::Layer* Item_Popup = nullptr;
    engine::Layer* Photo_Layer = nullptr;
    Chooser_Parts Color_Parts;
    Chooser_Parts Sticker_Parts;
    Chooser_Parts Item_Parts;
    engine::Sprite* Photo_Frame = nullptr;
    engine::Sprite* Save_Button = nullptr;
    engine::Sprite* Photo_Close = nullptr;

    engine::Sprite* Mode_Button = nullptr;
    engine::Sprite* Item_Button = nullptr;
    engine::Sprite* Camera_Button = nullptr;
    std::array<engine::Sprite*, 3> Drawing_Buttons{};

    // Hand and foot only.
    engine::Sprite* Side_One = nullptr;
    engine::Sprite* Side_Two = nullptr;
    engine::Sprite* Mirror = nullptr;
    ObjectMask* Mirror_Hole = nullptr;
    engine::Sprite* Mirror_Frame = nullptr;
    engine::Sprite* Mirror_Glass = nullptr;
};
