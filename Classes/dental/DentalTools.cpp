/*
 * Each tool function fills one row with the pictures, anchors, tip offset and kind of work of a
 * recurring tool. The caller passes the place and, for spot tools, the indices of the spots.
 * Fields left alone keep the defaults of Dental_Tool, and the row is returned by value, so a
 * screen can change it before use.
 */
#include "dental/DentalTools.h"

#include <utility>

using engine::Vec2;

namespace DentalTools {

Dental_Tool water(Vec2 place) {
    Dental_Tool row;
    row.thumb = DentalScene::kWaterThumb;
    row.thumbPlace = place;
    row.thumbAnchor = {0.85f, 0.85f};
    row.dragAnchor = {0.65f, 0.7f};
    row.hint = "Hint_thumb_20.png";
    row.pickSound = "Kelmo_shower.mp3";
    row.tipOffset = {110, 260};
    row.clampBelowY = 600;
    row.work = Dental_Work::Fill;
    row.reaction = Dental_Reaction::None;
    return row;
}

Dental_Tool suction(Vec2 place) {
    Dental_Tool row;
    row.thumb = DentalScene::kSuctionThumb;
    row.thumbPlace = place;
    row.thumbAnchor = {0.1f, 0.9f};
    row.dragAnchor = {0.1f, 0.9f};
    row.hint = "Hint_thumb_19.png";
    row.tipOffset = {-115, 155};
    row.clampBelowY = 750;
    // The reaction is left at its default, Pain, whereas the water tool sets None.
    row.work = Dental_Work::Suction;
    return row;
}

Dental_Extra standingShadow(const char* picture, Vec2 place) {
    // The anchor's y of 0 puts the place at the middle of the shadow's bottom edge.
    return {picture, place, false, 0, {0.5f, 0}};
}

Dental_Tool wiper(Vec2 place, Vec2 tip, std::vector<int> spots) {
    Dental_Tool row;
    row.thumb = "Scree2_Thumb_Tool2.png";
    row.thumbPlace = place;
    row.dragAnchor = {0.5f, 0.3f};
    row.thumbExtras = {standingShadow("Scree2_Thumb_Shadow2.png", {30, 0})};
    row.hint = "Hint_thumb_6.png";
    row.tipOffset = tip;
    row.work = Dental_Work::Wipe;
    row.spots = std::move(spots);
    row.counted = true;
    return row;
}

Dental_Tool foam(Vec2 place, Vec2 tip, std::vector<int> spots) {
    Dental_Tool row;
    row.thumb = "Scree2_Thumb_Tool3.png";
    row.thumbPlace = place;
    row.dragAnchor = {0.5f, 0.3f};
    row.thumbExtras = {standingShadow("Scree2_Thumb_Shadow3.png", {30, 0})};
    row.hint = "Hint_thumb_7.png";
    row.pickFace = false;
    row.tipOffset = tip;
    row.work = Dental_Work::Foam;
    row.spots = std::move(spots);
    // From opacity 255, 76 steps of 3 lead to 27, the first value not above kWornOut (29).
    row.wearStep = 3;
    row.reach = 20;
    row.reaction = Dental_Reaction::Sad;
    row.counted = true;
    row.contactSound = "Tool2.mp3";
    return row;
}

Dental_Tool rinse(Vec2 place, int spot) {
    Dental_Tool row;
    row.thumb = "Scree4_Thumb_Tool1_1.png";
    row.drag = "Scree4_Tool1.png";
    row.thumbPlace = place;
    row.dragAnchor = {0.5f, 0.3f};
    row.hint = "Hint_thumb_11.png";
    row.tipOffset = {0, 10};
    row.work = Dental_Work::Wear;
    // With the default wear step of 1, going from 255 down to 29 takes 226 steps.
    row.spots = {spot};
    row.counted = true;
    row.contactSound = "Tool11.mp3";
    row.staysInHolder = true;
    return row;
}

}  // namespace DentalTools
