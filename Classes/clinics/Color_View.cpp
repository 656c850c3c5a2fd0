#include "clinics/Color_View.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "clinics/Body_Patient.h"
#include "core/GameSound.h"
#include "core/GameState.h"
#include "core/ObjectMask.h"
#include "core/SceneRegistry.h"
#include "core/mHelper.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "menus/Setting_panel.h"

using namespace engine;

namespace {

constexpr std::array<Color3B, Color_View::kEntries> kBrushColors{{
    {253, 0, 32},
    {254, 0, 176},
    {181, 43, 245},
    {0, 43, 218},
    {8, 224, 16},
    {0, 205, 221},
    {205, 181, 2},
    {36, 36, 36},
    {185, 185, 185},
}};

constexpr float kBrushScale = 1.12f;
constexpr const char* kBrush = "Brush_1.png";
constexpr const char* kFlashSound = "Camera Flashing.mp3";

const Vec2 kCentre(384, 512);
const Vec2 kParked(0, 1024);
constexpr float kItemScale = 0.8f;

// The choosers' 3 x 3 grid: the first entry, the gap beside the selection
// frame, and how far each row lies below the one before it.
const Vec2 kFirstEntry(200, 665);
constexpr float kEntryGap = 45;
constexpr float kRowStep = 175;
constexpr float kStickerRowStep = 174;
constexpr float kThirdRowRaise = 4.3f;
constexpr float kStickerFrameShift = 2;

// The photo: the part of the scene cut from the shot, and its size in the frame.
const Rect kPhotoCut(60, 80, 670, 950);
constexpr float kPhotoScale = 0.8f;

// Where the face ornament sits: the hair bands (4 to 6) higher than the rest.
const Vec2 kFaceBandPlace(390.5f, 928.5f);
const Vec2 kFaceOrnamentPlace(363.5f, 918.5f);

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

/// The close button of a board or frame: beside its top-right corner.
Vec2 closeButtonPlace(const Sprite* board, const Sprite* button) {
    const Size b = board->getContentSize();
    const Size c = button->getContentSize();
    return Vec2(b.width + c.width - 30, b.height + c.height);
}

/// A transparent target of the window's size, standing at its centre.
RenderTexture* windowTarget() {
    const Size window = Director::getInstance()->getWinSize();
    RenderTexture* target =
        RenderTexture::create(static_cast<int>(window.width), static_cast<int>(window.height));
    target->setPosition(kCentre);
    return target;
}

/// Hides nodes for a moment (a photo without its buttons) and shows them as
/// they were when it goes.
class Hidden_While {
public:
    explicit Hidden_While(std::initializer_list<Node*> nodes) {
        for (Node* node : nodes) {
            if (!node)
                continue;
            _nodes.push_back({node, node->isVisible()});
            node->setVisible(false);
        }
    }
    ~Hidden_While() {
        for (const auto& [node, visible] : _nodes)
            node->setVisible(visible);
    }
    Hidden_While(const Hidden_While&) = delete;
    Hidden_While& operator=(const Hidden_While&) = delete;

private:
    std::vector<std::pair<Node*, bool>> _nodes;
};

/// `subject` drawn into a new window-sized target without the `hidden`
/// nodes, which show again as they were.
RenderTexture* snapshot(Node* subject, std::initializer_list<Node*> hidden) {
    RenderTexture* target = windowTarget();
    target->drawNow([&] {
        const Hidden_While out(hidden);
        subject->visit();
    });
    return target;
}

/// A pop-up layer waits, then scales and moves in 0.2 s.
void popLayer(Node* layer, float wait, float scale, const Vec2& place) {
    layer->runAction(
        Sequence::create(DelayTime::create(wait),
                         Spawn::create(ScaleTo::create(0.2f, scale), MoveTo::create(0.2f, place))));
}

}  // namespace

REGISTER_SCENE(Color_View, SceneVariants::decoration({1, 2, 3, 5}));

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
    Color_No = 1;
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
    addChoosers();
    Brush_Colors = kBrushColors;

    addInputListeners();
    return true;
}

void Color_View::addHandOrFoot() {
    const bool foot = Scene_Variant == Variant::Foot;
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

    Side_One = mHelper::addSprite(
        this,
        mHelper::numbered(foot ? "char_Foot_Front_%d.png" : "BackHand%d.png", Selected_Charater),
        Vec2(307, 472));
    Side_Two = mHelper::addSprite(
        this,
        mHelper::numbered(foot ? "char_Foot_Back_%d.png" : "Frontcha%d.png", Selected_Charater),
        foot ? Vec2(407, 575) : Vec2(407, 445));
    Side_Two->setVisible(false);

    Item_Sprite =
        mHelper::addSprite(this, "tattoo1.png", foot ? Vec2(400, 500) : Vec2(270, 500), 1);
    Item_Sprite->setScale(kItemScale);
    Item_Sprite->setVisible(false);

    Mode_Button =
        mHelper::addSprite(this, foot ? "Draw_footback.png" : "handback.png", Vec2(670, 430));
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
}

void Color_View::addCommonNodes() {
    Canvas = windowTarget();
    addChild(Canvas, 0);

    Tool_Panel = Layer::create();
    Tool_Panel->setPosition(0, 0);
    addChild(Tool_Panel, 0);
    mHelper::addSprite(Tool_Panel, "Com_Panel.png", Vec2(384, 15));

    Camera_Button = mHelper::addSprite(this, "Btn_Camara.png", Vec2(700, 960));
    Camera_Button->setScale(0.6f);

    Item_Button = mHelper::addSprite(Tool_Panel, accessoryOf(Scene_Variant).button, Vec2(670, 170));
    Drawing_Buttons[0] =
        mHelper::addSprite(Tool_Panel, "Drawing_Pencilcolorbutton.png", Vec2(100, 170));
    Drawing_Buttons[1] =
        mHelper::addSprite(Tool_Panel, "Drawing_Stickers button.png", Vec2(295, 170));
    Drawing_Buttons[2] =
        mHelper::addSprite(Tool_Panel, "Drawing_Earaser button.png", Vec2(490, 170));

    Dark_Cover = mHelper::addSprite(this, "Black_Image.png", kCentre, 4);
    Dark_Cover->setOpacity(0);

    Photo_Layer = Layer::create();
    Photo_Layer->setPosition(0, 0);
    Photo_Layer->setScale(0);
    addChild(Photo_Layer, 5);
    Photo_Frame = mHelper::addSprite(Photo_Layer, "Camara_Frame.png", kCentre, 5);
    Save_Button = Sprite::create("Save_Photos.png");
    Save_Button->setPosition(
        (Photo_Frame->getContentSize().width + Save_Button->getContentSize().width) / 2, 145);
    Photo_Layer->addChild(Save_Button, 5);
    Photo_Close = Sprite::create("Pop_close.png");
    Photo_Close->setPosition(closeButtonPlace(Photo_Frame, Photo_Close));
    Photo_Layer->addChild(Photo_Close, 5);
}

void Color_View::addChoosers() {
    Color_Popup = addChooser(Color_Parts, kColorPopup);
    Sticker_Popup = addChooser(Sticker_Parts, kStickerPopup);
    Item_Popup = addChooser(Item_Parts, kItemPopup);
}

Layer* Color_View::addChooser(Chooser_Parts& parts, int popup) {
    Layer* layer = Layer::create();
    layer->setPosition(kParked);
    layer->setScale(0);
    addChild(layer, 5);

    parts.Board = mHelper::addSprite(layer, "Popup.png", kCentre);
    parts.Close_Button = Sprite::create("Pop_close.png");
    parts.Close_Button->setPosition(closeButtonPlace(parts.Board, parts.Close_Button));
    layer->addChild(parts.Close_Button, 5);
    parts.Selection_Frame = mHelper::addSprite(layer, "Bandag_Selecte.png", kFirstEntry);

    const float column = kEntryGap + parts.Selection_Frame->getContentSize().width;
    const float rowStep = popup == kStickerPopup ? kStickerRowStep : kRowStep;
    for (int i = 0; i < kEntries; ++i) {
        const int row = i / 3;
        Vec2 place(kFirstEntry.x + column * static_cast<float>(i % 3),
                   kFirstEntry.y - rowStep * static_cast<float>(row));
        if (row == 2)
            place.y += kThirdRowRaise;

        const int number = i + 1;
        std::string area = mHelper::numbered("Draw_Pencle%d.png", number);
        std::string picture = area;
        if (popup == kStickerPopup) {
            area = "Bandag_Selecte.png";
            picture = mHelper::numbered("Drawing_stickers_Thumb%d.png", number);
        } else if (popup == kItemPopup) {
            picture = mHelper::numbered(accessoryOf(Scene_Variant).thumbnail, number);
        }
        parts.Touch_Areas[i] = mHelper::addSprite(layer, area, place);
        parts.Touch_Areas[i]->setOpacity(0);
        parts.Pictures[i] = mHelper::addSprite(layer, picture, place);
    }

    switch (popup) {
        case kStickerPopup:
            parts.Selection_Frame->setPosition(parts.Pictures[0]->getPosition() +
                                               Vec2(kStickerFrameShift, 0));
            break;
        case kItemPopup:
            parts.Selection_Frame->setVisible(false);
            break;
        default:
            parts.Selection_Frame->setPosition(parts.Pictures[0]->getPosition());
            break;
    }
    return layer;
}

// --- the pop-up protocol ----------------------------------------------------

void Color_View::openPopup(Layer* layer) {
    Dark_Cover->runAction(Sequence::create(DelayTime::create(0.15f), FadeTo::create(0.2f, 255)));
    popLayer(layer, 0.15f, 1.0f, Vec2(0, 0));
}

void Color_View::closeWithButton(Layer* layer, Sprite* closeButton) {
    Open_Popup = 0;
    GameSound::playTap();
    runPressPulse(closeButton, 0.8f);
    Dark_Cover->runAction(Sequence::create(DelayTime::create(0.15f), FadeTo::create(0.2f, 0)));
    popLayer(layer, 0.15f, 0.0f, kParked);
}

void Color_View::closeAfterChoice(Layer* layer, Sprite* chosen, float pulseSeconds) {
    chosen->runAction(
        Sequence::create(ScaleTo::create(pulseSeconds, 0.8f), ScaleTo::create(pulseSeconds, 1.0f)));
    Dark_Cover->runAction(
        Spawn::create(DelayTime::create(0.4f),
                      Sequence::create(DelayTime::create(0.55f), FadeTo::create(0.2f, 0))));
    popLayer(layer, 0.4f, 0.0f, kParked);
}

bool Color_View::isPopupOpen() const {
    return Dark_Cover->getOpacity() == 255 && runsNoAction(Dark_Cover);
}

bool Color_View::isCoverClear() const {
    return Dark_Cover->getOpacity() == 0 && runsNoAction(Dark_Cover);
}

Color_View::Chooser Color_View::chooser(int popup) const {
    switch (popup) {
        case kColorPopup:
            return {Color_Popup, &Color_Parts};
        case kStickerPopup:
            return {Sticker_Popup, &Sticker_Parts};
        case kItemPopup:
            return {Item_Popup, &Item_Parts};
        default:
            return {};
    }
}

// --- touches ----------------------------------------------------------------

bool Color_View::pointIn(const Node* node, Vec2& point) const {
    if (node->getScaleX() == 0 || node->getScaleY() == 0)
        return false;
    point = node->convertToNodeSpace(convertToWorldSpace(TouchPoint));
    return true;
}

bool Color_View::hits(const Node* button) const {
    Vec2 point;
    return button && button->getParent() && pointIn(button->getParent(), point) &&
           button->getBoundingBox().containsPoint(point);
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

    stampSticker();
    return true;
}

void Color_View::touchOpenPopup() {
    if (hits(Photo_Close)) {
        closeWithButton(Photo_Layer, Photo_Close);
    } else if (hits(Save_Button)) {
        Save_Photo();
    } else if (hits(Sticker_Parts.Close_Button)) {
        closeWithButton(Sticker_Popup, Sticker_Parts.Close_Button);
    } else if (hits(Color_Parts.Close_Button)) {
        closeWithButton(Color_Popup, Color_Parts.Close_Button);
    } else if (hits(Item_Parts.Close_Button)) {
        closeWithButton(Item_Popup, Item_Parts.Close_Button);
    }
}

bool Color_View::touchScene() {
    if (Scene_Variant == Variant::Face && Item_Sprite->isVisible() && !Paint_On &&
        hits(Item_Sprite)) {
        GameSound::playTap();
        Dragging_Item = kDraggingItem;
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
        openPopup(Item_Popup);
        return true;
    }
    if (hits(Camera_Button)) {
        GameSound::playTap();
        runPressPulse(Camera_Button, 0.56f, 0.6f);
        Take_Photo();
        return true;
    }

    bool accept = true;
    for (size_t i = 0; i < Drawing_Buttons.size(); ++i) {
        Sprite* button = Drawing_Buttons[i];
        if (!hits(button))
            continue;
        Open_Popup = static_cast<int>(i) + kColorPopup;
        GameSound::playTap();
        runPressPulse(button, 0.8f);
        switch (Open_Popup) {
            case kColorPopup:
                openPopup(Color_Popup);
                break;
            case kStickerPopup:
                openPopup(Sticker_Popup);
                // The sticker chooser takes nothing more of this touch.
                accept = false;
                break;
            default:
                Sticker_No = 0;
                Paint_On = true;
                Eraser_On = true;
                break;
        }
    }
    return accept;
}

void Color_View::onTouchMoved(Touch* touch, Event*) {
    updateTouchPoint(touch);
    if (Paint_On && Sticker_No == 0 && isCoverClear()) {
        const Director* director = Director::getInstance();
        const Vec2 previous =
            convertToNodeSpace(director->convertToGL(touch->getPreviousLocationInView()));
        paintStroke(TouchPoint, previous);
    }
    if (Dragging_Item == kDraggingItem)
        Item_Sprite->setPosition(TouchPoint);
}

void Color_View::onTouchEnded(Touch* touch, Event*) {
    updateTouchPoint(touch);
    logTouchPoint();

    if (Dragging_Item == kDraggingItem) {
        Dragging_Item = 0;
        // The ornament settles with a squash.
        Item_Sprite->runAction(
            Sequence::create(EaseCubicActionInOut::create(ScaleTo::create(0.2f, 0.9f, 1.1f)),
                             EaseCubicActionInOut::create(ScaleTo::create(0.2f, 1.1f, 0.85f)),
                             EaseCubicActionInOut::create(ScaleTo::create(0.2f, 1.0f, 1.0f))));
    }

    if (isPopupOpen()) {
        if (const int entry = chooserEntryAt(Open_Popup))
            choose(Open_Popup, entry);
    }
}

void Color_View::onKeyReleased(KeyCode code, Event*) {
    // The scene schedules no change of its own that could overtake the back
    // key. A save still being written keeps its gallery request: the player
    // asked for that photo.
    if (code == KeyCode::Back)
        goBackTo(SceneRegistry::factoryOf("LevelScreen"));
}

int Color_View::chooserEntryAt(int popup) const {
    const Chooser open = chooser(popup);
    Vec2 point;
    if (!open.layer || !pointIn(open.layer, point))
        return 0;
    for (int i = 0; i < kEntries; ++i) {
        if (open.parts->Touch_Areas[i]->getBoundingBox().containsPoint(point))
            return i + 1;
    }
    return 0;
}

void Color_View::choose(int popup, int entry) {
    const Chooser_Parts& parts = *chooser(popup).parts;
    Sprite* chosen = parts.Pictures[entry - 1];
    switch (popup) {
        case kColorPopup:
            Sticker_No = 0;
            Paint_On = true;
            Eraser_On = false;
            GameSound::playTap();
            parts.Selection_Frame->setPosition(chosen->getPosition());
            Color_No = entry;
            closeAfterChoice(Color_Popup, chosen, 0.1f);
            break;
        case kStickerPopup:
            Paint_On = true;
            Eraser_On = false;
            Color_Parts.Selection_Frame->setVisible(false);
            parts.Selection_Frame->setPosition(chosen->getPosition() + Vec2(kStickerFrameShift, 0));
            GameSound::playTap();
            Sticker_No = entry;
            closeAfterChoice(Sticker_Popup, chosen, 0.2f);
            break;
        default:
            Paint_On = false;
            Eraser_On = false;
            GameSound::playTap();
            Item_No = entry;
            parts.Selection_Frame->setPosition(chosen->getPosition());
            parts.Selection_Frame->setVisible(true);
            if (Scene_Variant != Variant::None) {
                Item_Sprite->setTexture(mHelper::numbered(accessoryOf(Scene_Variant).worn, entry));
                Item_Sprite->setVisible(true);
            }
            if (Scene_Variant == Variant::Face) {
                Item_Sprite->setPosition(entry >= 4 && entry <= 6 ? kFaceBandPlace
                                                                  : kFaceOrnamentPlace);
            }
            closeAfterChoice(Item_Popup, chosen, 0.2f);
            break;
    }
}

// --- painting and stamping --------------------------------------------------

void Color_View::paintStroke(const Vec2& current, const Vec2& previous) {
    const float distance = current.distance(previous);
    // One brush, drawn once per unit of the way, so fast strokes stay whole.
    Sprite* brush = Sprite::create(kBrush);
    if (Eraser_On) {
        brush->setBlendFunc(BlendFunc::ERASE);
    } else {
        brush->setScale(kBrushScale);
        brush->setColor(Brush_Colors[static_cast<size_t>(Color_No - 1)]);
    }

    Canvas->drawNow([&] {
        for (int k = 0; static_cast<float>(k) <= distance; ++k) {
            const float along = distance > 0 ? static_cast<float>(k) / distance : 0;
            brush->setPosition(current + (previous - current) * along);
            brush->visit();
        }
    });
}

void Color_View::stampSticker() {
    if (!Paint_On || Sticker_No < 1 || !isCoverClear())
        return;
    if (Mode_Button && hits(Mode_Button))
        return;

    Sprite* sticker = Sprite::create(mHelper::numbered("Drawing_stickers_Use_%d.png", Sticker_No));
    sticker->setPosition(TouchPoint);
    Canvas->drawNow(sticker);
}

// --- the two sides ----------------------------------------------------------

void Color_View::SetMode() {
    if (Scene_Variant != Variant::Hand && Scene_Variant != Variant::Foot)
        return;
    const bool foot = Scene_Variant == Variant::Foot;

    Canvas->clearNow(0, 0, 0, 0);
    Color_No = 1;
    engine::log("mode no %d", Side_Mode);

    const bool toSideTwo = Side_Mode == 1;
    Side_Mode = toSideTwo ? 2 : 1;
    if (toSideTwo) {
        Mode_Button->setTexture(foot ? "Draw_footfront.png" : "handfront.png");
        Item_Sprite->setPosition(foot ? Vec2(320, 555) : Vec2(400, 500));
    } else {
        Mode_Button->setTexture(foot ? "Draw_footback.png" : "handback.png");
        Item_Sprite->setPosition(foot ? Vec2(400, 500) : Vec2(270, 500));
    }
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
    RenderTexture* shot =
        snapshot(this, {Setting_Layer, Item_Button, Camera_Button, Drawing_Buttons[0],
                        Drawing_Buttons[1], Drawing_Buttons[2]});

    Photo_Layer->removeChildByTag(kPhotoTag);
    // The shot keeps its first row at the bottom: flipped, the photo stands upright.
    Sprite* photo = Sprite::createWithTexture(shot->getTexture(), kPhotoCut);
    photo->setFlippedY(true);
    photo->setPosition(kCentre);
    photo->setScale(kPhotoScale);
    photo->setTag(kPhotoTag);
    Photo_Layer->addChild(photo);

    GameSound::playEffect(kFlashSound);
    openPopup(Photo_Layer);
}

void Color_View::Save_Photo() {
    GameSound::playTap();
    runPressPulse(Save_Button, 0.8f);

    RenderTexture* picture =
        snapshot(Photo_Layer, {Setting_Layer, Item_Button, Photo_Close, Save_Button});

    engine::log("Path is => %s", FileUtils::instance().getWritablePath().c_str());
    // The host reads the file, so the gallery is asked only once it is complete.
    picture->saveToFile(kPhotoFile, true, [](RenderTexture*, const std::string&) {
        mHelper::saveImageToCameraRoll();
    });
}
