/*
 * Describes a cleaning scene as a table of spots and tools and leaves most of the work to the base
 * scene. Its own part is the animated brush: the effects are attached once the drag sprites exist,
 * updated while the brush works and released with the tool.
 */
#include "dental/Screen_2.h"

#include "core/SceneRegistry.h"
#include "dental/DentalTools.h"
#include "engine/scene/Sprite.h"

using namespace engine;

REGISTER_SCENE(Screen_2, SceneVariants::clinic(6));

namespace {

constexpr const char* kBrushRest = "Scree2_Thumb_Tool1_1.png";

}  // namespace

Scene* Screen_2::createScene() {
    return createSceneOf<Screen_2>("Screen_2");
}

Screen_2* Screen_2::create() {
    return createLayer<Screen_2>();
}

DentalScene::Screen_Setup Screen_2::setup() {
    Screen_Setup setup;
    setup.screen = Dental_Screen::Screen_2;
    setup.dustPicture = "Screen2_Dust%d.png";
    // Nine places, spots 0 to 8, each with one tool: the brush has 0, the wiper 1 to 5 and the
    // foam 6 to 8.
    setup.dustPlaces = {{385, 494},    {258.5f, 560}, {579.5f, 372.5f},
                        {407.5f, 492}, {421, 267.5f}, {388, 384.5f},
                        {572.5f, 447}, {395.5f, 451}, {397.5f, 312}};

    Dental_Tool water = DentalTools::water({81.5f, 283});
    water.dragZ = 3;

    Dental_Tool brush;
    brush.thumb = kBrushRest;
    brush.thumbPlace = {172, 230};
    brush.dragAnchor = {0.5f, 0.3f};
    brush.thumbExtras = {DentalTools::standingShadow("Scree2_Thumb_Shadow1.png", {100, -10})};
    brush.hint = "Hint_thumb_5.png";
    brush.tipOffset = {60, 90};
    brush.work = Dental_Work::Wear;
    brush.spots = {kBrushSpot};
    brush.counted = true;

    Dental_Tool wiper = DentalTools::wiper({383, 214.5f}, {0, 120}, {1, 2, 3, 4, 5});

    Dental_Tool foam = DentalTools::foam({554.5f, 217.5f}, {0, 135}, {6, 7, 8});

    Dental_Tool suction = DentalTools::suction({735.5f, 237.5f});
    suction.thumbRotation = -12;
    suction.dragZ = 3;

    // Must keep the order of the Tool enum, whose values serve as tool indexes in the methods
    // below.
    setup.tools = {water, brush, wiper, foam, suction};
    return setup;
}

bool Screen_2::init() {
    return initDental(setup());
}

void Screen_2::addScreenNodes() {
    Brush_Effects.attach(
        dragSprite(Brush),
        {"Sprey_smok.plist", {170, -50}, kBrushRest, "Scree2_Thumb_Tool1_2.png", "Tool1.mp3"});
}

void Screen_2::onToolPicked(int index) {
    // The water comes out wide: its tip is a little larger.
    getBrushTip()->setScale(index == Water ? 1.2f : 1.0f);
}

void Screen_2::afterWork(int index) {
    // Tool_Sound is handed over as well, so the brush effects work on the scene's own tool sound.
    if (index == Brush)
        Brush_Effects.update(tipMeets(kBrushSpot), isCleaned(kBrushSpot), Tool_Sound);
}

void Screen_2::onToolReleased(int index) {
    if (index == Brush)
        Brush_Effects.release();
}
