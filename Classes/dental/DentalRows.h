#pragma once

#include "dental/DentalScene.h"

/// Pieces of the tool tables of the teeth screens with tools of their own.
namespace DentalRows {

/// A counted tool: its pictures, its panel place and its hint.
Dental_Tool counted(const char* thumb, const char* drag, engine::Vec2 place, const char* hint);
/// A picture behind its thumbnail, centred at `place`.
Dental_Extra behind(const char* picture, engine::Vec2 place);
/// A shadow behind its thumbnail, standing on `place`.
Dental_Extra standingBehind(const char* picture, engine::Vec2 place);

}  // namespace DentalRows
