#pragma once

#include <string>

/// The four patients, numbered 1 to 4 as `Selected_Charater` and `CharNo`
/// count them. Each has one skeleton per family of scenes; a skeleton is the
/// base name followed by ".json" with the atlas of the same base name.
class PatientRoster {
public:
    static constexpr int kPatients = 4;

    struct Patient {
        const char* selection;  ///< the selection turntable
        const char* teeth;      ///< the teeth scenes
        const char* body;       ///< the body clinics
    };

    /// The patient of number 1 to 4; numbers outside are clamped.
    static const Patient& patient(int number);
    /// Shorthands for the chosen patient (`Selected_Charater`).
    static const Patient& selected();

    static std::string jsonFile(const char* baseName) { return std::string(baseName) + ".json"; }
    static std::string atlasFile(const char* baseName) { return std::string(baseName) + ".atlas"; }
};
