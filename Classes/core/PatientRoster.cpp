/*
 * Finds a patient's skeleton base names in a fixed table.
 */
#include "core/PatientRoster.h"

#include <algorithm>
#include <array>

#include "core/GameState.h"

namespace {

// Row order is the numbering: row 0 is patient 1.
constexpr std::array<PatientRoster::Patient, PatientRoster::kPatients> kRoster{{
    {"Level_Girl_1", "Girl_1D", "Eye_Girl_1"},
    {"Level_Girl_2_f", "Girl_2", "Girl_2_f"},
    {"Level_B_1", "Boy_1", "B_1"},
    {"Level_Front", "Boy_2", "Front"},
}};

}  // namespace

const PatientRoster::Patient& PatientRoster::patient(int number) {
    // Number 0 becomes 1 and reads row 0; 9 becomes 4 and reads row 3.
    return kRoster[static_cast<size_t>(std::clamp(number, 1, kPatients) - 1)];
}

const PatientRoster::Patient& PatientRoster::selected() {
    return patient(Selected_Charater);
}
