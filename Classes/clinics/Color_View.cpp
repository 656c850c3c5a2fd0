#include "clinics/Color_View.h"

#include <algorithm>
#include <string>

#include "clinics/Body_Patient.h"
#include "clinics/DecorPopup.h"
#include "clinics/ToolContact.h"
#include "core/GameSound.h"
#include "core/GameState.h"
#include "core/ObjectMask.h"
#include "core/mHelper.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
// ObjectMask keeps its target in a RefPtr.
#include "engine/render/RenderTexture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "menus/LevelScreen.h"
#include "menus/Setting_panel.h"

using namespace engine;

namespace {

const Vec2 kCentre(384, 512);
constexpr float kItemScale = 0.8f;

/// The two sides of the hand and of the foot: their pictures (numbered by
/// patient), the accessory's place on each and the mode button showing the
/// side it leads to.
struct Sides {
    const char* one;
    const char* two;
    Vec2 twoPlace;
    Vec2 itemOnOne;
    Vec2 itemOnTwo;
    const char* buttonOnOne;
    const char* buttonOnTwo;
};
const Sides kHandSides{
    "BackHand%d.png", "Frontcha%d.png", {407, 445},      {270, 500},
    {400, 500},       "handback.png",   "handfront.png",
};
const Sides kFootSides{
    "char_Foot_Front_%d.png", "char_Foot_Back_%d.png", {407, 575}, {400, 500}, {320, 555},
    "Draw_footback.png",      "Draw_footfront.png",
};

const Sides& sidesOf(Color_View::Variant variant) {
    return variant == Color_View::Variant::Foot ? kFootSides : kHandSides;
}

/// The accessory of each variant: its chooser button, the chooser's
/// thumbnails and the picture worn by the patient (numbered 1 to 9).
struct Accessory {
    const char* button;
    const char* thumbnail;
    const char* worn;
};

Accessory accessoryOf(Color_View::Variant variant) {
    switch (variant) {
        case Color_View::Variant::Foot:
        case Color_View::Variant::Hand:
            return {"tattoo.png", "tattoothumb%d.png", "tattoo%d.png"};
        case Color_View::Variant::Ear:
            return {"Color_earring.png", "earringthumb%d.png", "earring%d.png"};
        case Color_View::Variant::Face:
            return {"magiccamerabutton.png", "Teeth_clipart_thumb_%d.png", "Teeth_clipart_%d.png"};
        case Color_View::Variant::None:
            break;
    }
    return {"", "", ""};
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

Scene* Color_View::createScene() {
    return createSceneOf<Color_View>("Color_View");
}

Color_View* Color_View::create() {
    return createLayer<Color_View>();
}

Color_View::Variant Color_View::variantOf(int currentLavel) {
    switch (currentLavel) {
        case 1:
            return Variant::Foot;
        case 2:
            return Variant::Hand;
        case 3:
            return Variant::Ear;
        case 5:
            return Variant::Face;
        default:
            return Variant::None;
    }
}

Color_View::~Color_View() = default;

bool Color_View::init() {
    if (!Layer::init())
        return false;

    Scene_Variant = variantOf(Current_Lavel);
    Side_Mode = 1;
    Setting_Layer = Setting_panel::create();
    if (Setting_Layer)
        addChild(Setting_Layer, 20);
    engine::log("current %d", Current_Lavel);

    switch (Scene_Variant) {
        case Variant::Foot:
        case Variant::Hand:
            addHandOrFoot();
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
    addItemChooser();

    addInputListeners();
    return true;
}

void Color_View::addHandOrFoot() {
    const Sides& sides = sidesOf(Scene_Variant);
    const Vec2 mirrorPlace(708, 841.5f);

    Sprite* background = mHelper::addSprite(this, "footbg.png", kCentre);
    Mirror = mHelper::addSprite(this, "Foot_Mirror1.png", mirrorPlace);
    Sprite* mirrorShape = mHelper::addSprite(this, "Foot_Mirror2.png", mirrorPlace);
    Char_Skeleton = Body_Patient::create(this, Patient_Scene::Color_Foot_Hand, Selected_Charater);

    // A copy of the background with the mirror's shape cut out, laid over the
    // patient: the patient shows only in the mirror.
    Mirror_Hole = ObjectMask::createMaskForObject(background, mirrorShape);
    Mirror_Hole->setPosition(0, 0);
    addChild(Mirror_Hole, 0);
    Mirror_Hole->mask();
    mirrorShape->setVisible(false);

    Mirror_Frame = mHelper::addSprite(this, "Foot_Mirror1.png", mirrorPlace);
    Mirror_Glass = mHelper::addSprite(this, "Foot_Mirror3.png", mirrorPlace);
    mHelper::addSprite(this, "foobgblack.png", kCentre);
    mHelper::addSprite(this, "footpanel.png", Vec2(384, 103));

    Side_One =
        mHelper::addSprite(this, mHelper::numbered(sides.one, Selected_Charater), Vec2(307, 472));
    Side_Two =
        mHelper::addSprite(this, mHelper::numbered(sides.two, Selected_Charater), sides.twoPlace);
    Side_Two->setVisible(false);

    Item_Sprite = mHelper::addSprite(this, "tattoo1.png", sides.itemOnOne, 1);
    Item_Sprite->setScale(kItemScale);
    Item_Sprite->setVisible(false);

    Mode_Button = mHelper::addSprite(this, sides.buttonOnOne, Vec2(670, 430));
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

    Camera_Button = mHelper::addSprite(this, "Btn_Camara.png", Vec2(700, 960));
    Camera_Button->setScale(0.6f);

    Item_Button = mHelper::addSprite(Tool_Panel, accessoryOf(Scene_Variant).button, Vec2(670, 170));
    Palette.buildButtons(Tool_Panel, 170);

    Dark_Cover = mHelper::addSprite(this, "Black_Image.png", kCentre, 4);
    Dark_Cover->setOpacity(0);
    Photo.build(this, 5, Dark_Cover);
}

void Color_View::addItemChooser() {
    DecorChooser::Layout accessories;
    accessories.touchArea = "Draw_Pencle%d.png";
    accessories.picture = accessoryOf(Scene_Variant).thumbnail;
    accessories.frameShown = false;
    Item_Chooser.build(this, 5, Dark_Cover, accessories);
}

const DecorChooser* Color_View::chooser(int popup) const {
    switch (popup) {
        case kColorPopup:
            return &Palette.getColours();
        case kStickerPopup:
            return &Palette.getStickers();
        case kItemPopup:
            return &Item_Chooser;
        default:
            return nullptr;
    }
}

// --- touches ----------------------------------------------------------------

bool Color_View::hits(const Node* button) const {
    const Node* parent = button ? button->getParent() : nullptr;
    if (!parent || parent->getScaleX() == 0 || parent->getScaleY() == 0)
        return false;
    return ToolContact::contains(button,
                                 parent->convertToNodeSpace(convertToWorldSpace(TouchPoint)));
}

bool Color_View::onTouchBegan(Touch* touch, Event*) {
    updateTouchPoint(touch);

    // Before everything else, and also while a chooser is open.
    if (Mode_Button && hits(Mode_Button)) {
        engine::log("mode no11 %d", Side_Mode);
        GameSound::playTap();
        SetMode();
    }

    if (isPopupOpen()) {
        touchOpenPopup();
    } else if (!touchScene()) {
        return false;
    }

    // A touch on the mode button stamps nothing.
    if (isCoverClear() && !(Mode_Button && hits(Mode_Button)))
        Palette.stampAt(TouchPoint);
    return true;
}

void Color_View::touchOpenPopup() {
    if (hits(Photo.getCloseButton())) {
        Open_Popup = 0;
        DecorPopup::closeWithButton(Photo.getLayer(), Photo.getCloseButton());
        return;
    }
    if (hits(Photo.getSaveButton())) {
        Photo.save({Setting_Layer, Item_Button});
        return;
    }
    for (const DecorChooser* open : {&Palette.getStickers(), &Palette.getColours(),
                                     static_cast<const DecorChooser*>(&Item_Chooser)}) {
        if (hits(open->getParts().Close_Button)) {
            Open_Popup = 0;
            DecorPopup::closeWithButton(open->getLayer(), open->getParts().Close_Button);
            return;
        }
    }
}

bool Color_View::touchScene() {
    if (Scene_Variant == Variant::Face && !isPaintOn() && Ornament.grab(TouchPoint)) {
        GameSound::playTap();
        return true;
    }
    // The panel answers only while no pop-up is opening or closing: a second
    // one started then would stay open over a cover that has gone clear,
    // where neither its entries nor its close button answer any more.
    if (!isCoverClear())
        return true;
    if (hits(Item_Button)) {
        GameSound::playTap();
        Open_Popup = kItemPopup;
        runPressPulse(Item_Button, 0.8f);
        DecorPopup::open(Item_Chooser.getLayer());
        return true;
    }
    if (hits(Camera_Button)) {
        GameSound::playTap();
        runPressPulse(Camera_Button, 0.56f, 0.6f);
        Take_Photo();
        return true;
    }

    const Vec2 panelPoint = Tool_Panel->convertToNodeSpace(convertToWorldSpace(TouchPoint));
    const DecorPalette::Press pressed = Palette.press(panelPoint);
    if (pressed != DecorPalette::Press::None)
        Open_Popup = kColorPopup + static_cast<int>(pressed) - 1;
    // The sticker chooser takes nothing more of this touch.
    return pressed != DecorPalette::Press::Stickers;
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

    const DecorChooser* open = chooser(Open_Popup);
    if (open && isPopupOpen()) {
        if (const int entry = open->entryAt(convertToWorldSpace(TouchPoint)))
            choose(Open_Popup, entry);
    }
}

void Color_View::onKeyReleased(KeyCode code, Event*) {
    // The scene schedules no change of its own that could overtake the back
    // key. A save still being written keeps its gallery request: the player
    // asked for that photo.
    if (code == KeyCode::Back)
        goBackTo(&LevelScreen::createScene);
}

void Color_View::choose(int popup, int entry) {
    switch (popup) {
        case kColorPopup:
            Palette.chooseColour(entry);
            break;
        case kStickerPopup:
            Palette.chooseSticker(entry);
            break;
        default:
            chooseAccessory(entry);
            break;
    }
}

void Color_View::chooseAccessory(int entry) {
    Palette.chooseAccessory(entry);
    GameSound::playTap();
    Item_Chooser.moveFrameTo(entry);
    Item_Chooser.showFrame(true);
    if (Scene_Variant != Variant::None) {
        Item_Sprite->setTexture(mHelper::numbered(accessoryOf(Scene_Variant).worn, entry));
        Item_Sprite->setVisible(true);
    }
    if (Scene_Variant == Variant::Face)
        Item_Sprite->setPosition(entry >= 4 && entry <= 6 ? kFaceBandPlace : kFaceOrnamentPlace);
    DecorPopup::closeAfterChoice(Item_Chooser.getLayer(), Item_Chooser.picture(entry), 0.2f);
}

// --- the two sides ----------------------------------------------------------

void Color_View::SetMode() {
    if (Scene_Variant != Variant::Hand && Scene_Variant != Variant::Foot)
        return;
    const Sides& sides = sidesOf(Scene_Variant);

    Palette.restart();
    engine::log("mode no %d", Side_Mode);

    const bool toSideTwo = Side_Mode == 1;
    Side_Mode = toSideTwo ? 2 : 1;
    Mode_Button->setTexture(toSideTwo ? sides.buttonOnTwo : sides.buttonOnOne);
    Item_Sprite->setPosition(toSideTwo ? sides.itemOnTwo : sides.itemOnOne);
    // The mirror belongs to side one.
    for (Node* node : {static_cast<Node*>(Mirror), static_cast<Node*>(Mirror_Hole),
                       static_cast<Node*>(Mirror_Frame), static_cast<Node*>(Mirror_Glass),
                       static_cast<Node*>(Side_One)}) {
        node->setVisible(!toSideTwo);
    }
    Side_Two->setVisible(toSideTwo);

    Item_Sprite->setVisible(false);
    Item_Sprite->setScale(kItemScale);
}

// --- the photo --------------------------------------------------------------

void Color_View::Take_Photo() {
    const auto& buttons = Palette.getButtons();
    Photo.take(this,
               {Setting_Layer, Item_Button, Camera_Button, buttons[0], buttons[1], buttons[2]});
}
