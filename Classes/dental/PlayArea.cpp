/*
 * Defines a teeth screen as data and leaves its running to DentalScene. setup builds the table of
 * spots and tools, init passes it on, and addScreenNodes adds the moving parts that the table does
 * not describe: a turning head, a spray mist and animated bristles. Tools are addressed by their
 * position in the table, which has to follow the Tool enum.
 */
#include "dental/PlayArea.h"

#include "core/SceneRegistry.h"
#include "core/mHelper.h"
#include "dental/DentalTools.h"
#include "engine/action/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using namespace engine;

REGISTER_SCENE(PlayArea, SceneVariants::clinic(6));

namespace {

Dental_Tool tool(const char* thumb, Vec2 place, Vec2 dragAnchor, int dragZ, const char* hint,
                 Vec2 tip, Dental_Work work, std::vector<int> spots) {
    Dental_Tool row;
    row.thumb = thumb;
    row.thumbPlace = place;
    row.dragAnchor = dragAnchor;
    row.dragZ = dragZ;
    // Waiting place to the left of and below the scene's origin. The water and suction rows, which
    // do not come from this helper, get their own in setup.
    row.dragWait = Vec2(-200, -500);
    row.hint = hint;
    row.tipOffset = tip;
    row.work = work;
    row.spots = std::move(spots);
    // Asks the row and not the parameter, which has just been moved from. A tool without spots is
    // not counted.
    row.counted = !row.spots.empty();
    return row;
}

Dental_Extra shadow(int toolNumber, Vec2 place) {
    // The number picks the picture, so 2 gives Scree1_Thumb_Tool2_shadow.png.
    return {mHelper::numbered("Scree1_Thumb_Tool%d_shadow.png", toolNumber), place, false, -1};
}

}  // namespace

Scene* PlayArea::createScene() {
    return createSceneOf<PlayArea>("PlayArea");
}

PlayArea* PlayArea::create() {
    return createLayer<PlayArea>();
}

DentalScene::Screen_Setup PlayArea::setup() {
    Screen_Setup setup;
    setup.screen = Dental_Screen::PlayArea;
    setup.dustPicture = "Screen1_Dust%d.png";
    // A place's index is the spot number the tools use, counted from 0. The tools' spot lists
    // below share out 0 to 9 without overlap, so a place added or moved here means changing those
    // lists too.
    setup.dustPlaces = {{494.5f, 406.5f}, {406, 575},   {358, 575},    {456.3f, 400.7f},
                        {444, 578},       {318, 578},   {294, 433.5f}, {405.5f, 391},
                        {248.5f, 544.5f}, {281, 562.5f}};

    Dental_Tool water = DentalTools::water({81.5f, 283});
    water.dragZ = 0;
    water.dragWait = {-200, -600};

    Dental_Tool wiper = tool("Scree1_Thumb_Tool2.png", {140, 215}, {0.5f, 0.4f}, 3,
                             "Hint_thumb_3.png", {20, 130}, Dental_Work::Wipe, {7, 8, 9});
    wiper.thumbExtras = {shadow(2, {26, 1.5f})};

    Dental_Tool turner = tool("Scree1_Thumb_Tool3.png", {248, 198.5f}, {0.5f, 0.3f}, 3,
                              "Hint_thumb_4.png", {5, 155}, Dental_Work::Wear, {3, 4, 5});
    turner.thumbExtras = {shadow(3, {30.5f, 2.83f})};
    turner.pickSound = "Tool8.mp3";
    turner.reaction = Dental_Reaction::Sad;

    Dental_Tool spray = tool("Scree1_Thumb_Tool4.png", {357.5f, 100}, {0.75f, 0.78f}, 3,
                             "Hint_thumb_1.png", {35, 213}, Dental_Work::Wear, {6});
    // The same anchor as for dragging, so thumbnail and drag sprite are both placed by the same
    // point of the picture.
    spray.thumbAnchor = {0.75f, 0.78f};
    spray.thumbExtras = {shadow(4, {164.5f, 862})};
    spray.pickSound = "cs5_spray1.mp3";
    spray.clampBelowY = 600;

    Dental_Tool scrubber = tool("Scree1_Thumb_Tool5.png", {551.5f, 208.5f}, {0.6f, 0.2f}, 3,
                                "Hint_thumb_2.png", {-140, 130}, Dental_Work::Wear, {0, 1, 2});
    // The second extra is a still bristle picture for the thumbnail; addScreenNodes gives the drag
    // sprite an animated one.
    scrubber.thumbExtras = {shadow(5, {114, 0.5f}), {"Scree1_Tool5_1.png", {-10, -50}, true, -1}};
    scrubber.pickSound = "Tool12.mp3";

    Dental_Tool suction = DentalTools::suction({735.5f, 277.5f});
    suction.thumbRotation = -12;
    suction.dragZ = 0;
    suction.dragWait = {-200, -600};
    suction.pickFace = false;

    // The order must match the Tool enum, because addScreenNodes looks up thumbnails and drag
    // sprites by names such as Turner (2) and Spray (3).
    setup.tools = {water, wiper, turner, spray, scrubber, suction};
    setup.panelBackground = {384, 15};
    setup.thumbStartY = -700;
    setup.idleAtStart = false;
    setup.doneLeavesHand = true;
    setup.nextWaitsForIdle = true;
    setup.nextTakesTouch = false;
    return setup;
}

bool PlayArea::init() {
    return initDental(setup());
}

void PlayArea::addScreenNodes() {
    // The turning head of the third tool, on its thumbnail and turning on
    // the drag sprite.
    for (Sprite* holder : {thumb(Turner), dragSprite(Turner)}) {
        const Size size = holder->getContentSize();
        Sprite* head =
            mHelper::addSprite(holder, "Scree1_Tool3_1.png", Vec2(size.width / 2, size.height));
        // RotateBy turns relative to the current angle, so each repeat carries on from the last
        // without a jump, one full turn every 0.6 seconds.
        if (holder == dragSprite(Turner))
            head->runAction(RepeatForever::create(RotateBy::create(0.6f, 360)));
    }

    Sprite* spray = dragSprite(Spray);
    ParticleSystem* mist = ParticleSystem::create("Tool4_Particle.plist");
    mist->setPosition(Vec2(180, spray->getContentSize().height - 10));
    // As a child of the drag sprite the mist follows it without any code of its own.
    spray->addChild(mist);

    Sprite* scrubber = dragSprite(Scrubber);
    Sprite* bristles = mHelper::addSprite(scrubber, "Scree1_Tool5_1.png",
                                          Vec2(-10, scrubber->getContentSize().height - 50), -1);
    // Three frames of 0.2 seconds each make a loop of 0.6 seconds.
    bristles->runAction(RepeatForever::create(Animate::create(Animation::create(
        {"Scree1_Tool5_1.png", "Scree1_Tool5_2.png", "Scree1_Tool5_3.png"}, 0.2f))));
}
