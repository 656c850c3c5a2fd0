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

// By `Variant`: none, foot, hand, ear, face.
constexpr std::array<Accessory, 5> kAccessories{{
    {"", "", ""},
    {"tattoo.png", "tattoothumb%d.png", "tattoo%d.png"},
    {"tattoo.png", "tattoothumb%d.png", "tattoo%d.png"},
    {"Color_earring.png", "earringthumb%d.png", "earring%d.png"},
    {"magiccamerabutton.png", "Teeth_clipart_thumb_%d.png", "Teeth_clipart_%d.png"},
}};

const Accessory& accessoryOf(Color_View::Variant variant) {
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
    Accessory.buildChooser(this, 5, Dark_Cover, accessoryOf(Scene_Variant).thumbnail);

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

bool Color_View::onModeButton() const {
    return Mode_Button && ToolContact::contains(Mode_Button, touchIn(this));
}

bool Color_View::onTouchBegan(Touch* touch, Event*) {
    updateTouchPoint(touch);

    // Before everything else, and also while a chooser is open.
    if (onModeButton()) {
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
    if (isCoverClear() && !onModeButton())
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
    if (Scene_Variant == Variant::Face && !isPaintOn() && Ornament.grab(TouchPoint)) {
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
        goBackTo(&LevelScreen::createScene);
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
    Photo.take(this, buttonsOutOfThePhoto());
}

std::vector<Node*> Color_View::buttonsOutOfThePhoto() const {
    const auto& buttons = Palette.getButtons();
    return {Setting_Layer, Accessory.getButton(), Photo.getCameraButton(), buttons[0], buttons[1],
            buttons[2]};
}
