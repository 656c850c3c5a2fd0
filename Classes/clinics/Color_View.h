#pragma once

#include <vector>

#include "clinics/DecorAccessory.h"
#include "clinics/DecorChooser.h"
#include "clinics/DecorOrnament.h"
#include "clinics/DecorPalette.h"
#include "clinics/DecorPhoto.h"
#include "clinics/MirrorSides.h"
#include "clinics/PopupLayer.h"
#include "core/SceneBase.h"

namespace engine {
class Layer;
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

    static constexpr int kEntries = DecorDrawing::kEntries;
    /// `Open_Popup` values.
    static constexpr int kColorPopup = DecorPalette::kColorPopup;
    static constexpr int kStickerPopup = DecorPalette::kStickerPopup;
    static constexpr int kItemPopup = 5;
    /// The tag of the photo inside `Photo_Layer`.
    static constexpr int kPhotoTag = DecorPhoto::kPhotoTag;
    static constexpr const char* kPhotoFile = DecorPhoto::kPhotoFile;

    /// What a chooser holds besides its layer.
    using Chooser_Parts = DecorChooser::Parts;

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
    engine::RenderTexture* getCanvas() const { return Palette.getCanvas().getTarget(); }
    int getColorNo() const { return Palette.getDrawing().getColorNo(); }
    int getStickerNo() const { return Palette.getDrawing().getStickerNo(); }
    int getItemNo() const { return Palette.getDrawing().getItemNo(); }
    bool isPaintOn() const { return Palette.getDrawing().isPaintOn(); }
    bool isEraserOn() const { return Palette.getDrawing().isEraserOn(); }
    int getOpenPopup() const { return Open_Popup; }
    int getSideMode() const { return Sides.getSideMode(); }
    engine::Sprite* getItemSprite() const { return Item_Sprite; }
    engine::Sprite* getDarkCover() const { return Dark_Cover; }
    engine::Layer* getToolPanel() const { return Tool_Panel; }
    PopupLayer* getColorPopup() const { return Palette.getColours().getLayer(); }
    PopupLayer* getStickerPopup() const { return Palette.getStickers().getLayer(); }
    PopupLayer* getItemPopup() const { return Accessory.getChooser().getLayer(); }
    PopupLayer* getPhotoLayer() const { return Photo.getLayer(); }
    const Chooser_Parts& getColorParts() const { return Palette.getColours().getParts(); }
    const Chooser_Parts& getStickerParts() const { return Palette.getStickers().getParts(); }
    const Chooser_Parts& getItemParts() const { return Accessory.getChooser().getParts(); }
    engine::Sprite* getModeButton() const { return Sides.getModeButton(); }
    engine::Sprite* getItemButton() const { return Accessory.getButton(); }
    engine::Sprite* getCameraButton() const { return Photo.getCameraButton(); }
    engine::Sprite* getDrawingButton(int index) const { return Palette.getButton(index); }
    engine::Sprite* getSaveButton() const { return Photo.getSaveButton(); }
    engine::Sprite* getPhotoCloseButton() const { return Photo.getCloseButton(); }
    engine::Sprite* getSideOne() const { return Sides.getSideOne(); }
    engine::Sprite* getSideTwo() const { return Sides.getSideTwo(); }
    ObjectMask* getMirrorHole() const { return Sides.getMirrorHole(); }
    Setting_panel* getSettingPanel() const { return Setting_Layer; }

private:
    // Building, in the order of init.
    void addEar();
    void addFace();
    void addCommonNodes();
    /// What the photo leaves out: the settings panel and the panel buttons.
    std::vector<engine::Node*> buttonsOutOfThePhoto() const;

    // Touch began, when a pop-up is open / when none is.
    void touchOpenPopup();
    bool touchScene();
    /// The chosen accessory shows on the patient.
    void wear(int entry);

    /// The pop-ups share `Dark_Cover`: any of them tells what stands.
    bool isPopupOpen() const { return Photo.getLayer()->isOpen(); }
    bool isCoverClear() const { return Photo.getLayer()->isCoverClear(); }
    /// The touch point in `space`'s coordinates.
    engine::Vec2 touchIn(const engine::Node* space) const;

    Variant Scene_Variant = Variant::None;
    Setting_panel* Setting_Layer = nullptr;
    engine::SkeletonAnimation* Char_Skeleton = nullptr;
    DecorPalette Palette;
    int Open_Popup = 0;

    engine::Sprite* Item_Sprite = nullptr;
    /// The face variant's accessory, which can be dragged.
    DecorOrnament Ornament;
    engine::Sprite* Dark_Cover = nullptr;
    engine::Layer* Tool_Panel = nullptr;
    DecorPhoto Photo;
    DecorAccessory Accessory;

    /// Hand and foot only.
    MirrorSides Sides;
};
