/*
 * Describes a teeth screen with eight spots and five tools as a table, which init hands to
 * DentalScene to run. Most of each row comes from DentalTools; only the values that differ here
 * are set afterwards.
 */
#include "dental/Screen4.h"

#include "core/SceneRegistry.h"
#include "dental/DentalTools.h"

using namespace engine;

REGISTER_SCENE(Screen4, SceneVariants::clinic(6));

Scene* Screen4::createScene() {
    return createSceneOf<Screen4>("Screen4");
}

Screen4* Screen4::create() {
    return createLayer<Screen4>();
}

DentalScene::Screen_Setup Screen4::setup() {
    Screen_Setup setup;
    setup.screen = Dental_Screen::Screen4;
    setup.dustPicture = "Screen4_Dust%d.png";
    setup.dustPlaces = {{349.5f, 576.5f}, {452, 564.5f}, {257, 561},    {369, 410.5f},
                        {318, 571.5f},    {406, 576.5f}, {408, 388.5f}, {310.5f, 397}};
    // Three values for eight places: they line up with spots 0 to 2, which belong to the wiper.
    setup.dustZ = {0, 0, 1};
    setup.dustRingZ = 1;

    Dental_Tool water = DentalTools::water({88.5f, 367.5f});

    Dental_Tool wiper = DentalTools::wiper({179.37f, 224.81f}, {0, 140}, {0, 1, 2});
    wiper.reach = 35;

    Dental_Tool rinse = DentalTools::rinse({390, 180}, 3);

    Dental_Tool foam = DentalTools::foam({599.89f, 220.31f}, {0, 160}, {4, 5, 6, 7});
    foam.dragAnchor = {0.5f, 0.2f};
    foam.reach = 25;
    foam.foamZ = 1;
    foam.soundOnUncleanedOnly = false;

    Dental_Tool suction = DentalTools::suction({743.5f, 237.5f});

    // Listed in the order of the Tool enum. Wiper, rinse and foam share out spots 0 to 7, with 3
    // going to the rinse.
    setup.tools = {water, wiper, rinse, foam, suction};
    setup.nextZ = 10;
    setup.lastToolAnchor = {0.8f, 0.8f};
    setup.nextTakesTouch = false;
    return setup;
}

bool Screen4::init() {
    return initDental(setup());
}
