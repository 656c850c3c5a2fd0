/*
 * Lets the player colour the patient's teeth and put stickers on them, then decorate the picture
 * and take a photo once Next is tapped. A touch goes either to the open popup or to the scene,
 * where it may pick a tool. Moves drag that tool and test an invisible brush tip against invisible
 * targets on the teeth; the release sends the tool home or reads the choice in the open popup.
 * Selected_Tool and Open_Popup carry this state from one touch event to the next, and
 * Decoration_Stage keeps Next from working twice.
 */
#include "dental/Dentist_Color_View.h"

#include <algorithm>
#include <tuple>

#include "clinics/DecorPopup.h"
#include "clinics/ToolContact.h"
#include "core/GameSound.h"
#include "core/GameState.h"
#include "core/HitDetectHelper.h"
#include "core/SceneRegistry.h"
#include "core/mHelper.h"
#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "menus/Setting_panel.h"

using namespace engine;

REGISTER_SCENE(Dentist_Color_View, SceneVariants::clinic(6));

// Indexed through slot by the number chosen in the colour popup, so the order must match the
// numbered thumbnails and tool pictures.
const std::array<Color3B, Dentist_Color_View::kEntries> Dentist_Color_View::kTeethColors{{
    {222, 0, 10},
    {218, 23, 133},
    {163, 16, 216},
    {22, 61, 218},
    {43, 208, 25},
    {220, 234, 4},
    {255, 166, 2},
    {240, 240, 240},
    {46, 46, 46},
}};

namespace {

const Vec2 kCentre(384, 512);
const Vec2 kMouth(383, 484.5f);
// Where the drag copies wait before their first pick.
const Vec2 kOffScreen(-500, -1000);

/// The patient in the dental chair, by `Selected_Charater`.
struct Dental_Patient {
    const char* json;
    const char* atlas;
    Vec2 place;
};
// The order follows Selected_Charater from 1 to 4, the same number that selects the open mouth
// pictures.
constexpr std::array<Dental_Patient, 4> kPatients{{
    {"Girl_1D.json", "Girl_1D.atlas", {393.5f, -788}},
    {"Girl_2.json", "Girl_2.atlas", {421.5f, -727}},
    {"Boy_1.json", "Boy_1.atlas", {385.5f, -105.5f}},
    {"Boy_2.json", "Boy_2.atlas", {388, -11.5f}},
}};

// Entry n belongs to the tooth picture with the same number. Up here 1 to 5 run from the right end
// to the middle and 6 to 10 from the left end to the middle.
constexpr std::array<Vec2, Dentist_Color_View::kTeeth> kTargetUp{{{532, 518},
                                                                  {519, 546},
                                                                  {483.5f, 563.5f},
                                                                  {446, 572.5f},
                                                                  {405, 576},
                                                                  {233.5f, 517.5f},
                                                                  {247.5f, 547.5f},
                                                                  {282.5f, 564},
                                                                  {319, 570},
                                                                  {360, 576}}};
// The sides are swapped against the upper row: 1 to 5 start at the left end, 6 to 10 at the right
// end.
constexpr std::array<Vec2, Dentist_Color_View::kTeeth> kTargetDown{{{238.5f, 464},
                                                                    {239.5f, 431},
                                                                    {270.5f, 412},
                                                                    {311, 398},
                                                                    {355, 389},
                                                                    {523, 463.5f},
                                                                    {522, 428.5f},
                                                                    {490, 409.5f},
                                                                    {451, 397.5f},
                                                                    {407, 389}}};

constexpr const char* kToothSticker = "Char_Stiker_Use_%d.png";
constexpr const char* kToolColour = "Tool_Color_Part_%d.png";
/// Where the teeth tools rest in the panel.
const Vec2 kPaintToolPlace(290, 145);
const Vec2 kStickerToolPlace(470, 145);
/// The teeth tools stop rising here; the tip keeps its height.
constexpr float kToolTop = 878;
// The two nearest targets, (532, 518) and (519, 546), lie about 31 apart, more than twice this, so
// no point is this close to both centres.
constexpr float kToothReach = 15;
constexpr float kReturnSpeed = 1000;
/// Where the ornaments 4 to 6 (hair bands) and 7 to 9 sit.
const Vec2 kBandPlace(390.5f, 928.5f);
const Vec2 kOrnamentPlace(363.5f, 918.5f);
/// The panel's buttons once the decoration stage begins.
constexpr float kButtonRow = 170;

}  // namespace

Scene* Dentist_Color_View::createScene() {
    return createSceneOf<Dentist_Color_View>("Dentist_Color_View");
}

Dentist_Color_View* Dentist_Color_View::create() {
    return createLayer<Dentist_Color_View>();
}

Dentist_Color_View::~Dentist_Color_View() = default;

// --- building ------------------------------------------------------------------

bool Dentist_Color_View::init() {
    if (!Layer::init())
        return false;
    Setting_Layer = Setting_panel::create();
    // Above the dragged tools at 10 and below the fade of the decoration stage at 20.
    addChild(Setting_Layer, 15);
    Teeth_Sticker_No = 1;
    Teeth_Color_No = 1;

    // Nodes with equal z draw in the order they are added, so the order of these calls matters:
    // the patient, the open mouth, the teeth, and then the front of the mouth over them.
    mHelper::addSprite(this, "Play_Background.png", kCentre);
    mHelper::addSprite(this, "Nose_chair.png", Vec2(388.55f, 363));
    addPatient();
    const int patient = std::clamp(Selected_Charater, 1, 4);
    mHelper::addSprite(this, mHelper::numbered("Open_mouth_%d.png", patient), kMouth);
    addTeeth();
    Face_Item = mHelper::addSprite(this, "Teeth_clipart_1.png", Vec2(386.5f, 671.5f), 1);
    // The picture given here is only a start value; chooseItem sets the chosen one before it shows
    // the sprite.
    Face_Item->setVisible(false);
    Item_Sprite = mHelper::addSprite(this, "Teeth_clipart_1.png", Vec2(537.75f, 894.87f), 1);
    Item_Sprite->setVisible(false);
    // Only the head ornament can be dragged; the face ornament stays at its place.
    Ornament.setSprite(Item_Sprite);
    mHelper::addSprite(this, mHelper::numbered("Open_mouth_front_%d.png", patient), kMouth);
    Palette.buildCanvas(this, 0);

    addPanel();
    Next_Button = mHelper::addSprite(this, "View_Next.png", Vec2(725, 978), 3);
    Next_Button->setScale(0.8f);
    Brush_Tip = mHelper::addSprite(this, "Brush_1.png", Vec2(), 11);
    // The tip is never shown. Its position and box still serve the contact tests in reaches.
    Brush_Tip->setVisible(false);
    Dark_Cover = mHelper::addSprite(this, "Black_Image.png", kCentre, 4);
    Dark_Cover->setOpacity(0);
    // Must follow addPanel and the cover: the choosers receive Dark_Cover, and the palette puts
    // its buttons into Tool_Panel.
    addChoosers();

    addInputListeners();
    return true;
}

void Dentist_Color_View::addPatient() {
    // The clamp keeps the index inside the table: 0 gives the first patient and 7 the fourth.
    const Dental_Patient& patient = kPatients[slot(std::clamp(Selected_Charater, 1, 4))];
    SkeletonAnimation* skeleton = mHelper::createAnimation(patient.json, patient.atlas, 1);
    skeleton->setPosition(patient.place);
    addChild(skeleton);
}

// The tooth, its target, its sticker and its colour overlay share one index in their arrays. The
// tooth pictures of a row all sit at the same point, so contact is tested on the targets, which
// have places of their own.
void Dentist_Color_View::addTeeth() {
    for (int i = 1; i <= kTeeth; ++i) {
        const size_t n = slot(i);
        Teeth_Down[n] =
            mHelper::addSprite(this, mHelper::numbered("Char_Down_teeth%d.png", i), {382.5f, 485});
        Teeth_Up[n] =
            mHelper::addSprite(this, mHelper::numbered("Char_Up_teeth%d.png", i), {382.5f, 484.5f});
        Target_Up[n] = mHelper::addSprite(this, mHelper::numbered("Dumy_Char_Up_teeth_%d.png", i),
                                          kTargetUp[n]);
        Target_Down[n] = mHelper::addSprite(
            this, mHelper::numbered("Dumy_Char_Down_teeth_%d.png", i), kTargetDown[n]);
        // The targets are invisible; their stickers are drawn at full opacity.
        for (Sprite* target : {Target_Up[n], Target_Down[n]}) {
            // Done by opacity and not by setVisible, because a hidden parent would hide its
            // sticker as well.
            target->setOpacity(0);
            const Size size = target->getContentSize();
            // Sticker 7 is never seen as such: stickTeeth sets the chosen picture before it shows
            // the sprite.
            Sprite* sticker = mHelper::addSprite(target, mHelper::numbered(kToothSticker, 7),
                                                 Vec2(size.width / 2, size.height / 2));
            sticker->setVisible(false);
            (target == Target_Up[n] ? Sticker_Up : Sticker_Down)[n] = sticker;
        }
        Color_Down[n] = mHelper::addSprite(this, mHelper::numbered("Down_color_Teeth_%d.png", i),
                                           {382.5f, 485});
        Color_Up[n] =
            mHelper::addSprite(this, mHelper::numbered("Up_color_Teeth_%d.png", i), {382.5f, 485});
        Color_Down[n]->setVisible(false);
        Color_Up[n]->setVisible(false);
    }
}

void Dentist_Color_View::addPanel() {
    Tool_Panel = Layer::create();
    // With the panel at the origin, its coordinates equal those of the scene. releaseTeethTool
    // relies on this when it flies a drag copy, a child of the scene, to a place in the panel.
    Tool_Panel->setPosition(0, 0);
    addChild(Tool_Panel);
    Panel_Background = mHelper::addSprite(Tool_Panel, "Com_Panel.png", Vec2(384, 10));

    Color_Tool = mHelper::addSprite(Tool_Panel, "Tool_Color.png", kPaintToolPlace);
    Color_Tool->setAnchorPoint(Vec2(0.8f, 0.8f));
    Sticker_Tool = mHelper::addSprite(Tool_Panel, "Tool_Stickers.png", kStickerToolPlace);
    Sticker_Tool->setAnchorPoint(Vec2(0.2f, 0.8f));
    Teeth_Color_Button = mHelper::addSprite(Tool_Panel, "Teeth_Colorbutton.png", Vec2(85, 170));
    Teeth_Sticker_Button =
        mHelper::addSprite(Tool_Panel, "Teeth_Stickers_button.png", Vec2(670, 170));
    // Both out of reach until Next: the camera collapsed, the button below the screen.
    Photo.buildCamera(this, Vec2(700, 960), 0);
    Accessory.buildButton(Tool_Panel, "magiccamerabutton.png", Vec2(670, -330));

    Drag_Tools[0] = mHelper::addSprite(this, "Tool_Color.png", kOffScreen, 10);
    // The same anchor as the panel tool makes the copy land exactly where the panel tool appears
    // again.
    Drag_Tools[0]->setAnchorPoint(Color_Tool->getAnchorPoint());
    Drag_Tools[1] = mHelper::addSprite(this, "Tool_Stickers.png", kOffScreen, 10);
    Drag_Tools[1]->setAnchorPoint(Sticker_Tool->getAnchorPoint());

    // The chosen colour and sticker on each tool and drag copy.
    const std::array<Sprite*, 4> holders{Color_Tool, Sticker_Tool, Drag_Tools[0], Drag_Tools[1]};
    for (size_t i = 0; i < holders.size(); ++i) {
        const Size size = holders[i]->getContentSize();
        const bool paint = i % 2 == 0;
        Tool_Part[i] = Sprite::create(mHelper::numbered(paint ? kToolColour : kToothSticker, 1));
        Tool_Part[i]->setPosition(paint ? Vec2(40 + size.width / 2, size.height - 195)
                                        : Vec2(size.width / 2 - 45, size.height - 193));
        // At -1 the colour part draws behind its tool, while the sticker draws in front.
        holders[i]->addChild(Tool_Part[i], paint ? -1 : 0);
    }
}

void Dentist_Color_View::addChoosers() {
    Accessory.buildChooser(this, 5, Dark_Cover, "Teeth_clipart_thumb_%d.png", true);
    Palette.buildColours(this, 5, Dark_Cover);

    DecorChooser::Layout teethColors;
    teethColors.touchArea = "Bandag_Selecte.png";
    teethColors.picture = "Teeth_Color_Thumb_%d.png";
    teethColors.column = 180;
    teethColors.closeInset = 35;
    Teeth_Color_Popup.build(this, 5, Dark_Cover, teethColors);

    DecorChooser::Layout teethStickers;
    teethStickers.touchArea = "Bandag_Selecte.png";
    teethStickers.picture = "Teeth_Stiker_thumb%d.png";
    teethStickers.firstEntry = Vec2(200, 664.3f);
    teethStickers.rowStep = 174;
    teethStickers.thirdRowRaise = 4;
    Teeth_Sticker_Popup.build(this, 5, Dark_Cover, teethStickers);

    Photo.build(this, 5, Dark_Cover);
    Palette.buildButtons(Tool_Panel, -400);
    Palette.buildStickers(this, 5, Dark_Cover, Vec2());
}

// --- touch began -------------------------------------------------------------------

bool Dentist_Color_View::isCollapsed(const Node* node) {
    return node->getScaleX() == 0 || node->getScaleY() == 0;
}

// Converts the touch into the space of the node. A node scaled to 0 has no usable inverse
// transform, so this gives false and leaves the point unchanged.
bool Dentist_Color_View::touchIn(const Node* space, Vec2& point) const {
    if (isCollapsed(space))
        return false;
    point = space->convertToNodeSpace(convertToWorldSpace(TouchPoint));
    return true;
}

bool Dentist_Color_View::onTouchBegan(Touch* touch, Event*) {
    updateTouchPoint(touch);
    // With no popup open but the cover not yet clear, neither branch runs and the touch does
    // nothing in the scene.
    if (isPopupOpen())
        touchOpenPopup();
    else if (isCoverClear())
        touchScene();
    // Separate from the branches above, so a touch that has just picked a tool also gets here if
    // the cover is clear.
    if (isCoverClear())
        Palette.stampAt(TouchPoint);
    // Claiming the touch is what brings its move and end events to this layer.
    return true;
}

// The start of a touch only closes a popup or saves the photo. Entries are chosen at its end, in
// onTouchEnded.
void Dentist_Color_View::touchOpenPopup() {
    const Vec2 world = convertToWorldSpace(TouchPoint);
    if (Photo.closeAt(world) || Teeth_Color_Popup.closeAt(world) || Accessory.closeAt(world) ||
        Palette.closeAt(world)) {
        Open_Popup = 0;
        return;
    }
    if (Photo.saveAt(world, {Setting_Layer, Accessory.getButton()}))
        return;
    if (Teeth_Sticker_Popup.closeAt(world))
        Open_Popup = 0;
}

void Dentist_Color_View::touchScene() {
    Vec2 panelPoint;
    touchIn(Tool_Panel, panelPoint);
    // While painting is on, the ornament cannot be grabbed, so a stroke may begin on top of it.
    // Otherwise it comes before the tools and buttons under the same point.
    if (!Palette.getDrawing().isPaintOn() && Ornament.grab(TouchPoint)) {
        Selected_Tool = kOrnament;
    } else if (!pickTeethTool(kPaintTool) && !pickTeethTool(kStickerTool)) {
        if (ToolContact::contains(Teeth_Color_Button, panelPoint)) {
            // The number tells onTouchEnded which popup to ask for the chosen entry.
            Open_Popup = kTeethColorPopup;
            pressButton(Teeth_Color_Button);
            DecorPopup::open(Teeth_Color_Popup.getLayer());
            Teeth_Color_Popup.moveFrameTo(Teeth_Color_No);
        } else if (ToolContact::contains(Teeth_Sticker_Button, panelPoint)) {
            Open_Popup = kTeethStickerPopup;
            pressButton(Teeth_Sticker_Button);
            DecorPopup::open(Teeth_Sticker_Popup.getLayer());
        } else {
            // Collapsed before Next, the camera takes no photo.
            Photo.pressCameraAt(TouchPoint, this, buttonsOutOfThePhoto());
        }
    }

    // Not part of the chain above: these buttons are tested on each scene touch, whatever that
    // chain has found.
    if (Accessory.pressAt(panelPoint)) {
        Open_Popup = kItemPopup;
    } else if (!Decoration_Stage && !isCollapsed(Next_Button) &&
               ToolContact::contains(Next_Button, TouchPoint) && runsNoAction(Next_Button)) {
        // Once only: shrunk away afterwards, Next is not hit even at its centre.
        enterDecorationStage();
    }
    // A result of 0 means no popup, and then Open_Popup keeps what was set before.
    if (const int pressed = Palette.press(panelPoint))
        Open_Popup = pressed;
}

bool Dentist_Color_View::pickTeethTool(int tool) {
    Sprite* panelTool = tool == kPaintTool ? Color_Tool : Sticker_Tool;
    Vec2 toolPoint;
    // A tool that is out of the panel cannot be picked again. It is hidden from the pick on, and
    // after the release its delayed Show counts as a running action until it is back.
    if (!panelTool->isVisible() || !runsNoAction(panelTool) || !touchIn(panelTool, toolPoint) ||
        !HitDetectHelper::hitTest(panelTool, toolPoint)) {
        return false;
    }
    Sprite* drag = Drag_Tools[slot(tool)];
    drag->setPosition(TouchPoint);
    drag->setVisible(true);
    drag->setLocalZOrder(10);
    panelTool->setVisible(false);
    GameSound::playTap();
    Selected_Tool = tool;
    return true;
}

void Dentist_Color_View::pressButton(Sprite* button) {
    GameSound::playTap();
    runPressPulse(button, 0.8f);
}

void Dentist_Color_View::enterDecorationStage() {
    Decoration_Stage = true;
    Sprite* fade = mHelper::addSprite(this, "Fade_black.png", kCentre, 20);
    fade->setColor(Color3B::BLACK);
    // Starts opaque and clears within a second, which covers the sudden change of the panel below.
    fade->runAction(FadeTo::create(1, 0));

    GameSound::playTap();
    Next_Button->runAction(Sequence::create(ScaleTo::create(0.3f, 0), ScaleTo::create(0.2f, 0)));

    // With the centre at x 384 the view is 768 wide, so 900 and -300 take the teeth tools and
    // their buttons out of sight and out of reach.
    Teeth_Sticker_Button->setPositionX(900);
    Sticker_Tool->setPositionX(900);
    Teeth_Color_Button->setPositionX(-300);
    Color_Tool->setPositionX(-300);
    Photo.getCameraButton()->setScale(0.6f);
    Accessory.getButton()->setPosition(Vec2(670, kButtonRow));
    for (Sprite* button : Palette.getButtons()) {
        // Each button keeps its x and lands in the button row after one hop 150 high.
        button->runAction(JumpTo::create(0.2f, Vec2(button->getPositionX(), kButtonRow), 150, 1));
    }
}

// --- the teeth tools -------------------------------------------------------------------

void Dentist_Color_View::onTouchMoved(Touch* touch, Event*) {
    updateTouchPoint(touch);
    if (Selected_Tool == kPaintTool || Selected_Tool == kStickerTool) {
        dragTeethTool();
    } else if (Selected_Tool == kOrnament) {
        Ornament.follow(TouchPoint);
    }
    if (isCoverClear()) {
        const Director* director = Director::getInstance();
        // The previous location is converted to this layer's space, so both ends of the stroke are
        // measured alike.
        Palette.strokeTo(
            TouchPoint,
            convertToNodeSpace(director->convertToGL(touch->getPreviousLocationInView())));
    }
}

void Dentist_Color_View::dragTeethTool() {
    Sprite* drag = Drag_Tools[slot(Selected_Tool)];
    const float tipShift = Selected_Tool == kPaintTool ? 50 : -50;
    drag->setPositionX(TouchPoint.x);
    Brush_Tip->setPositionX(TouchPoint.x + tipShift);
    // Near the top both keep their height and follow only sideways.
    if (TouchPoint.y < kToolTop) {
        // The tip runs 215 above the finger, which leaves the tooth visible: a target at y 576 is
        // met with the finger at 361.
        drag->setPositionY(TouchPoint.y);
        Brush_Tip->setPositionY(TouchPoint.y + 215);
    }
    // Must come after the tip has moved, because reaches reads its position. As the tip is placed
    // only here, a tap without a move changes no tooth.
    if (Selected_Tool == kPaintTool)
        tintTeeth();
    else
        stickTeeth();
}

bool Dentist_Color_View::reaches(const Sprite* target) const {
    return ToolContact::meets(Brush_Tip, target) &&
           ToolContact::closerThan(Brush_Tip, target, kToothReach);
}

void Dentist_Color_View::tintTeeth() {
    // At most one upper tooth per move, but every lower one reached before it.
    for (size_t n = 0; n < kTeeth; ++n) {
        // The tag keeps a tinted tooth from being tinted again until chooseTeethColor clears it.
        if (Teeth_Up[n]->getTag() != kTintedTag && reaches(Target_Up[n])) {
            tint(Teeth_Up[n], Color_Up[n]);
            return;
        }
        if (Teeth_Down[n]->getTag() != kTintedTag && reaches(Target_Down[n]))
            tint(Teeth_Down[n], Color_Down[n]);
    }
}

void Dentist_Color_View::tint(Sprite* tooth, Sprite* overlay) {
    // The colour is marked by the tag and the sticker by the opacity, so one tooth can carry both.
    tooth->setTag(kTintedTag);
    const Color3B& colour = kTeethColors[slot(Teeth_Color_No)];
    tooth->setColor(colour);
    overlay->setColor(colour);
    // The near-white colour shows the tooth itself.
    overlay->setVisible(Teeth_Color_No != kPlainColor);
}

void Dentist_Color_View::stickTeeth() {
    const std::string sticker = mHelper::numbered(kToothSticker, Teeth_Sticker_No);
    for (size_t n = 0; n < kTeeth; ++n) {
        for (auto [tooth, target, shown] :
             {std::tuple{Teeth_Up[n], Target_Up[n], Sticker_Up[n]},
              std::tuple{Teeth_Down[n], Target_Down[n], Sticker_Down[n]}}) {
            // The opacity of the tooth doubles as its mark: 255 means free for a sticker.
            // kStickeredOpacity must therefore differ from 255, or the same tooth would take the
            // sticker on every move.
            if (tooth->getOpacity() == 255 && reaches(target)) {
                shown->setTexture(sticker);
                shown->setVisible(true);
                tooth->setOpacity(kStickeredOpacity);
                // At most one sticker is placed for each move event.
                return;
            }
        }
    }
}

void Dentist_Color_View::onTouchEnded(Touch* touch, Event*) {
    updateTouchPoint(touch);
    logTouchPoint();
    if (Selected_Tool == kPaintTool || Selected_Tool == kStickerTool) {
        releaseTeethTool();
    } else if (Selected_Tool == kOrnament) {
        Selected_Tool = 0;
        Ornament.release();
    }

    if (!isPopupOpen())
        return;
    const Vec2 world = convertToWorldSpace(TouchPoint);
    switch (Open_Popup) {
        case kTeethColorPopup:
            // An entry of 0 means that no picture was hit, and the choice stays as it was.
            if (const int entry = Teeth_Color_Popup.entryAt(world))
                chooseTeethColor(entry);
            break;
        case kTeethStickerPopup:
            if (const int entry = Teeth_Sticker_Popup.entryAt(world))
                chooseTeethSticker(entry);
            break;
        case kItemPopup:
            if (const int entry = Accessory.chooseAt(world))
                chooseItem(entry);
            break;
        default:
            // All other numbers go to the palette, including those that Palette.press returned.
            Palette.chooseAt(Open_Popup, world);
            break;
    }
}

void Dentist_Color_View::releaseTeethTool() {
    // Kept in a local because the selection is cleared first, while the drag copy and the home
    // place still depend on it.
    const int tool = Selected_Tool;
    Selected_Tool = 0;
    Sprite* drag = Drag_Tools[slot(tool)];
    Sprite* panelTool = tool == kPaintTool ? Color_Tool : Sticker_Tool;
    const Vec2 home = tool == kPaintTool ? kPaintToolPlace : kStickerToolPlace;
    // The time follows from the distance at a fixed speed: 500 units away gives 0.5 seconds.
    const float seconds = drag->getPosition().distance(home) / kReturnSpeed;
    drag->runAction(Sequence::create(EaseElasticOut::create(MoveTo::create(seconds, home), seconds),
                                     Hide::create()));
    // The same duration as the flight, so the panel tool appears as the drag copy hides.
    panelTool->runAction(Sequence::create(DelayTime::create(seconds), Show::create()));
}

// --- choices ---------------------------------------------------------------------------

void Dentist_Color_View::chooseTeethColor(int entry) {
    // Every tooth can take the new colour, even the same one again.
    for (size_t n = 0; n < kTeeth; ++n) {
        // Only the marks are cleared; the teeth keep their present colour until the tool reaches
        // them again.
        Teeth_Up[n]->setTag(0);
        Teeth_Down[n]->setTag(0);
    }
    Teeth_Color_Popup.moveFrameTo(entry);
    GameSound::playTap();
    Teeth_Color_No = entry;
    showOnTool(kPaintTool, mHelper::numbered(kToolColour, entry));
    DecorPopup::closeAfterChoice(Teeth_Color_Popup.getLayer(), Teeth_Color_Popup.picture(entry),
                                 0.2f, 0.4f, 0);
}

void Dentist_Color_View::chooseTeethSticker(int entry) {
    // Every tooth can take a sticker again; those shown stay until replaced.
    for (size_t n = 0; n < kTeeth; ++n) {
        // This frees the tooth in the test of stickTeeth.
        Teeth_Up[n]->setOpacity(255);
        Teeth_Down[n]->setOpacity(255);
    }
    GameSound::playTap();
    Teeth_Sticker_No = entry;
    showOnTool(kStickerTool, mHelper::numbered(kToothSticker, entry));
    Teeth_Sticker_Popup.moveFrameTo(entry);
    DecorPopup::closeAfterChoice(Teeth_Sticker_Popup.getLayer(), Teeth_Sticker_Popup.picture(entry),
                                 0.2f, 0.55f, 0);
}

void Dentist_Color_View::showOnTool(int tool, const std::string& picture) {
    const size_t first = slot(tool);
    Tool_Part[first]->setTexture(picture);
    // Two places on is the drag copy of the same tool: paint changes parts 0 and 2, the sticker
    // tool parts 1 and 3.
    Tool_Part[first + 2]->setTexture(picture);
}

void Dentist_Color_View::chooseItem(int entry) {
    Palette.chooseAccessory(entry);
    const std::string picture = mHelper::numbered("Teeth_clipart_%d.png", entry);
    // Face ornaments (1 to 3) and head ornaments (4 to 9) are worn together.
    Sprite* worn = entry <= 3 ? Face_Item : Item_Sprite;
    // Entry 5 goes to the band place and entry 8 to the ornament place. Setting it at each choice
    // also undoes an earlier drag by the player.
    if (entry >= 4)
        Item_Sprite->setPosition(entry <= 6 ? kBandPlace : kOrnamentPlace);
    worn->setTexture(picture);
    worn->setVisible(true);
}

// --- the photo and the way back -------------------------------------------------------

void Dentist_Color_View::Take_Photo() {
    Photo.take(this, buttonsOutOfThePhoto());
}

// The teeth tools and their buttons need no entry, since enterDecorationStage has moved them out
// of view before the camera can be used.
std::vector<Node*> Dentist_Color_View::buttonsOutOfThePhoto() const {
    // The palette must have built at least three buttons by now, which addChoosers sees to during
    // init.
    const auto& buttons = Palette.getButtons();
    return {Setting_Layer,
            Accessory.getButton(),
            Photo.getCameraButton(),
            Panel_Background,
            buttons[0],
            buttons[1],
            buttons[2]};
}

void Dentist_Color_View::onKeyReleased(KeyCode code, Event*) {
    if (code == KeyCode::Back)
        goBackTo(SceneRegistry::factoryOf("LevelScreen"));
}
