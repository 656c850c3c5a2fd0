#pragma once

#include <vector>

#include "dental/DentalScene.h"

/// The tools that come back in several teeth screens, as rows to adjust:
/// the water tool, the suction tool, the wiper, the foam tool and the rinse.
namespace DentalTools {

Dental_Tool water(engine::Vec2 place);
Dental_Tool suction(engine::Vec2 place);
/// A shadow under a thumbnail, standing on its bottom edge.
Dental_Extra standingShadow(const char* picture, engine::Vec2 place);
Dental_Tool wiper(engine::Vec2 place, engine::Vec2 tip, std::vector<int> spots);
Dental_Tool foam(engine::Vec2 place, engine::Vec2 tip, std::vector<int> spots);
/// The rinsing tool taken out of its holder, wearing `spot` with its sound.
Dental_Tool rinse(engine::Vec2 place, int spot);

}  // namespace DentalTools
