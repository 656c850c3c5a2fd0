#include "clinics/Color_View.h"

#include <algorithm>
#include <array>

#include "clinics/Body_Patient.h"
#include "clinics/DecorPopup.h"
#include "clinics/ToolContact.h"
#include "core/GameSound.h"
#include "core/GameState.h"
#include "core/SceneRegistry.h"
#include "core/mHelper.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "menus/Setting_panel.h"

using namespace engine;

namespace {

const Vec2 kCentre(384, 512);
/// The accessory of each variant: its chooser button, the chooser's
/// thumbnails and the picture worn by the patient (numbered 1 to 9).
struct AccessoryPictures {
    const char* button;
    const char* thumbnail;
    const char* worn;
};

// By `Variant`: none, foot, hand, ear, face.
constexpr std::array<AccessoryPictures, 5> kAccessories{{
    {"", "", ""},
    {"tattoo.png", "tattoothumb%d.png", "tattoo%d.png"},
    {"tattoo.png", "tattoothumb%d.png", "tattoo%d.png"},
    {"Color_earring.png", "earringthumb%d.png", "earring%d.png"},
    {"magiccamerabutton.png", "Teeth_clipart_thumb_%d.png", "Teeth_clipart_%d.png"},
}};

const AccessoryPictures& accessoryOf(Color_View::Variant variant) {
    return kAccessories[static_cast<size_t>(variant)];
}

// Where the earring hangs on each patient's ear.
constexpr std::array<Vec2, 4> kEarLobes{{
    {457.5f, 482.5f},
    {457.5f, 482.5f},
    {406, 479.5f},
    {427, 537.5f},
}};

// Where the face ornament sits: the hair bands (4 to 6) higher than the rest.
const Vec2 kFaceBandPlace(390.5f, 928.5f);
const Vec2 kFaceOrnamentPlace(363.5f, 918.5f);

}  // namespace

REGISTER_SCENE(Color_View, SceneVariants::decoration({1, 2, 3, 5}));

Scene* Color_View::createScene() {
    return createSceneOf<Color_View>("Color_View");
}

Color_View* Color_View::create() {
    return createLayer<Color_View>();
}

Color_View::Variant Color_View::variantOf(int currentLavel) {
    // By level 0 to 5; no scene sets 0 or 4.
    constexpr std::array<Variant, 6> kByLevel{Variant::None, Variant::Foot, Variant::Hand,
                                              Variant::Ear,  Variant::None, Variant::Face};
    if (currentLavel < 0 || currentLavel >= static_cast<int>(kByLevel.size()))
        return Variant::None;
    return kByLevel[static_cast<size_t>(currentLavel)];
}

Color_View::~Color_View() = default;

bool Color_View::init() {
    if (!Layer::init())
        return false;

    Scene_Variant = variantOf(Current_Lavel);
    Setting_Layer = Setting_panel::create();
    if (Setting_Layer)
        addChild(Setting_Layer, 20);
    engine::log("current %d", Current_Lavel);

    switch (Scene_Variant) {
        case Variant::Foot:
        case Variant::Hand:
            Char_Skeleton =
                Sides.build(this, Scene_Variant == Variant::Foot, Selected_Charater, Item_Sprite);
            break;
        case Variant::Ear:
            addEar();
            break;
        case Variant::Face:
            addFace();
            break;
        case Variant::None:
            // Nothing of a body part; an empty accessory keeps the buttons safe.
            Item_Sprite = Sprite::create();
            Item_Sprite->setVisible(false);
            addChild(Item_Sprite, 1);
            break;
    }
    addCommonNodes();
    Palette.buildColours(this, 5, Dark_Cover);
    Palette.buildStickers(this, 5, Dark_Cover);
    Accessory.buildChooser(this, 5, Dark_Cover, accessoryOf(Scene_Variant).thumbnail);

    addInputListeners();
    return true;
}

void Color_View::addEar() {
    mHelper::addSprite(this, "earbg.png", kCentre);
    Char_Skeleton = Body_Patient::create(this, Patient_Scene::Color_Ear, Selected_Charater);

    const size_t patient = static_cast<size_t>(std::clamp(Selected_Charater, 1, 4) - 1);
    Item_Sprite = mHelper::addSprite(this, "earring4.png", kEarLobes[patient], 1);
    Item_Sprite->setVisible(false);
}

void Color_View::addFace() {
    mHelper::addSprite(this, "bg.png", kCentre);
    mHelper::addSprite(this, "Nose_chair.png", Selected_Charater == 4 ? kCentre : Vec2(384, 432));
    Char_Skeleton = Body_Patient::create(this, Patient_Scene::Color_Face, Selected_Charater);

    Item_Sprite = mHelper::addSprite(this, "Teeth_clipart_1.png", Vec2(537.75f, 894.87f), 1);
    Item_Sprite->setVisible(false);
    Ornament.setSprite(Item_Sprite);
}

void Color_View::addCommonNodes() {
    Palette.buildCanvas(this, 0);

    Tool_Panel = Layer::create();
    Tool_Panel->setPosition(0, 0);
    addChild(Tool_Panel, 0);
    mHelper::addSprite(Tool_Panel, "Com_Panel.png", Vec2(384, 15));

    Photo.buildCamera(this, Vec2(700, 960), 0.6f);

    Accessory.buildButton(Tool_Panel, accessoryOf(Scene_Variant).button, Vec2(670, 170));
    Palette.buildButtons(Tool_Panel, 170);

    Dark_Cover = mHelper::addSprite(this, "Black_Image.png", kCentre, 4);
    Dark_Cover->setOpacity(0);
    Photo.build(this, 5, Dark_Cover);
}

// --- touches ----------------------------------------------------------------

Vec2 Color_View::touchIn(const Node* space) const {
    return space->convertToNodeSpace(convertToWorldSpace(TouchPoint));
}

bool Color_View::onTouchBegan(Touch* touch, Event*) {
    updateTouchPoint(touch);

    // Before everything else, and also while a chooser is open.
    if (Sides.onModeButton(touchIn(this))) {
        engine::log("mode no11 %d", Sides.getSideMode());
        GameSound::playTap();
        SetMode();
    }

    if (isPopupOpen()) {
        touchOpenPopup();
    } else if (!touchScene()) {
        return false;
    }

    // A touch on the mode button stamps nothing.
    if (isCoverClear() && !Sides.onModeButton(touchIn(this)))
        Palette.stampAt(TouchPoint);
    return true;
}

void Color_View::touchOpenPopup() {
    const Vec2 world = convertToWorldSpace(TouchPoint);
    if (!Photo.closeAt(world)) {
        if (Photo.saveAt(world, {Setting_Layer, Accessory.getButton()}))
            return;
        if (!Palette.closeAt(world) && !Accessory.closeAt(world))
            return;
    }
    Open_Popup = 0;
}

bool Color_View::touchScene() {
    if (Scene_Variant == Variant::Face && !isPaintOn() && Ornament.grab(touchIn(this))) {
        GameSound::playTap();
        return true;
    }
    // The panel answers only while no pop-up is opening or closing: a second
    // one started then would stay open over a cover that has gone clear,
    // where neither its entries nor its close button answer any more.
    if (!isCoverClear())
        return true;
    const Vec2 panelPoint = touchIn(Tool_Panel);
    if (Accessory.pressAt(panelPoint)) {
        Open_Popup = kItemPopup;
        return true;
    }
    if (Photo.pressCameraAt(touchIn(this), this, buttonsOutOfThePhoto()))
        return true;

    const int pressed = Palette.press(panelPoint);
    if (pressed != 0)
        Open_Popup = pressed;
    // The sticker chooser takes nothing more of this touch.
    return pressed != kStickerPopup;
}

void Color_View::onTouchMoved(Touch* touch, Event*) {
    updateTouchPoint(touch);
    if (isCoverClear()) {
        const Director* director = Director::getInstance();
        Palette.strokeTo(
            TouchPoint,
            convertToNodeSpace(director->convertToGL(touch->getPreviousLocationInView())));
    }
    Ornament.follow(TouchPoint);
}

void Color_View::onTouchEnded(Touch* touch, Event*) {
    updateTouchPoint(touch);
    logTouchPoint();
    Ornament.release();

    if (!isPopupOpen())
        return;
    const Vec2 world = convertToWorldSpace(TouchPoint);
    if (Palette.chooseAt(Open_Popup, world) || Open_Popup != kItemPopup)
        return;
    if (const int entry = Accessory.chooseAt(world)) {
        Palette.chooseAccessory(entry);
        wear(entry);
    }
}

void Color_View::onKeyReleased(KeyCode code, Event*) {
    // The scene schedules no change of its own that could overtake the back
    // key. A save still being written keeps its gallery request: the player
    // asked for that photo.
    if (code == KeyCode::Back)
        goBackTo(SceneRegistry::factoryOf("LevelScreen"));
}

void Color_View::wear(int entry) {
    if (Scene_Variant != Variant::None) {
        Item_Sprite->setTexture(mHelper::numbered(accessoryOf(Scene_Variant).worn, entry));
        Item_Sprite->setVisible(true);
    }
    if (Scene_Variant == Variant::Face)
        Item_Sprite->setPosition(entry >= 4 && entry <= 6 ? kFaceBandPlace : kFaceOrnamentPlace);
}

// --- the two sides ----------------------------------------------------------

void Color_View::SetMode() {
    if (Scene_Variant != Variant::Hand && Scene_Variant != Variant::Foot)
        return;
    Palette.restart();
    engine::log("mode no %d", Sides.getSideMode());
    Sides.flip(Item_Sprite);
}

// --- the photo --------------------------------------------------------------

void Color_View::Take_Photo() {
    Photo.take(this, buttonsOutOfThePhoto());
}

std::vector<Node*> Color_View::buttonsOutOfThePhoto() const {
    const auto& buttons = Palette.getButtons();
    return {Setting_Layer, Accessory.getButton(), Photo.getCameraButton(), buttons[0], buttons[1],
            buttons[2]};
}
