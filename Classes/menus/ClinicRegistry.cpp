/*
 * Looks up the scene name and factory for a body clinic or a teeth draw in two constant tables.
 * Only the hand clinic has a factory, so a caller has to test both the returned entry and its
 * `factory` for null.
 */
#include "menus/ClinicRegistry.h"

#include <array>

#include "clinics/Hand_Viwe.h"
#include "engine/base/Random.h"

namespace {

// Index = LevelNo - 1.
const std::array<ClinicRegistry::Entry, 5> kBodyClinicTable{{
    {"Hand_Viwe", &Hand_Viwe::createScene},
    {"Foot_View", nullptr},
    {"Eye_View", nullptr},
    {"Ear_View", nullptr},
    {"Nose_View", nullptr},
}};

// Index = the draw.
const std::array<ClinicRegistry::Entry, ClinicRegistry::kTeethScenes> kTeethSceneTable{{
    {"PlayArea", nullptr},
    {"Screen_2", nullptr},
    {"Screen_3", nullptr},
    {"Screen4", nullptr},
    {"Screen5", nullptr},
    {"Screen6", nullptr},
    {"Screen7", nullptr},
    {"Screen8", nullptr},
}};

}  // namespace

// Level 1 reads index 0 and level 5 index 4; level 6, the teeth, gives null because `teethScene`
// serves it.
const ClinicRegistry::Entry* ClinicRegistry::clinic(int levelNo) {
    if (levelNo < 1 || levelNo > static_cast<int>(kBodyClinicTable.size()))
        return nullptr;
    return &kBodyClinicTable[static_cast<size_t>(levelNo - 1)];
}

const ClinicRegistry::Entry* ClinicRegistry::teethScene(int draw) {
    if (draw < 0 || draw >= kTeethScenes)
        return nullptr;
    return &kTeethSceneTable[static_cast<size_t>(draw)];
}

int ClinicRegistry::drawTeethScene() {
    // The mask fits a table of exactly eight rows: 13 & 7 is 5.
    return static_cast<int>(engine::random().next() & 7u);
}
