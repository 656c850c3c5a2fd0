/*
 * Builds entries for the tool tables: a counted tool keeps the defaults for whatever is not passed
 * in, and both extras get z -1, which puts them behind the thumbnail they are added to.
 */
#include "dental/DentalRows.h"

#include "dental/DentalTools.h"

namespace DentalRows {

Dental_Tool counted(const char* thumb, const char* drag, engine::Vec2 place, const char* hint) {
    Dental_Tool row;
    row.thumb = thumb;
    row.drag = drag;
    row.thumbPlace = place;
    row.hint = hint;
    row.counted = true;
    return row;
}

Dental_Extra behind(const char* picture, engine::Vec2 place) {
    return {picture, place, false, -1};
}

Dental_Extra standingBehind(const char* picture, engine::Vec2 place) {
    Dental_Extra shadow = DentalTools::standingShadow(picture, place);
    shadow.z = -1;
    return shadow;
}

}  // namespace DentalRows
