#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/SceneBase.h"

/// Which global a scene reads its variant from while it initialises, and the
/// values it builds (scenes pass nothing to each other directly: a scene
/// writes the global state, the next one reads it).
struct SceneVariants {
    /// The global that a level goes into (`LevelNo`, `Current_Lavel`); null
    /// when the scene has no variants.
    int* level = nullptr;
    /// Every level the scene builds, in the order a soak visits them.
    std::vector<int> levels;
    /// Whether the scene shows the chosen patient (`Selected_Charater`).
    bool perPatient = false;

    /// A menu scene without variants.
    static SceneVariants none();
    /// Clinic selection: the card of each clinic, `LevelNo` 1 to 6.
    static SceneVariants clinicSelection();
    /// The treatment scene of clinic `levelNo` (`LevelNo`), for each patient.
    static SceneVariants clinic(int levelNo);
    /// The body decoration scene: each `Current_Lavel`, for each patient.
    static SceneVariants decoration(std::vector<int> levels);
};

/// Every scene of the game by class name: what clinic selection, the exits
/// of the play scenes, the program's start switch (`--scene NAME --level N
/// --patient N`), soaks and benchmarks start a scene through, so that no
/// scene needs the header of the scene it leads to.
///
/// A scene joins with one line in its own source file, after its includes:
///
///     REGISTER_SCENE(Foot_View, SceneVariants::clinic(2));
///
/// The name is the class name; the class provides `static engine::Scene*
/// createScene()`. A scene that is not built is simply not registered, and
/// whoever asks for it learns so from a null result.
class SceneRegistry {
public:
    SceneRegistry() = delete;

    /// No level or no patient: the global stays as it is.
    static constexpr int kKeep = -1;

    struct Entry {
        std::string name;
        SceneFactory factory = nullptr;
        SceneVariants variants;
    };

    /// One way to start a scene: its name, the level and the patient.
    struct Start {
        std::string name;
        int level = kKeep;
        int patient = kKeep;
    };

    /// Registers a scene class; false (and logged) for a name already taken
    /// or a missing factory. Called by REGISTER_SCENE.
    static bool add(const char* name, SceneFactory factory, SceneVariants variants);

    /// The entry of that class name, or null.
    static const Entry* find(std::string_view name);
    /// Every registered scene, ordered by name.
    static std::vector<const Entry*> entries();
    static std::vector<std::string> names();
    /// The factory of that class name, or null: for the ways back
    /// (`SceneBase::goBackTo`), which build the scene only when they leave.
    static SceneFactory factoryOf(std::string_view name);

    /// Writes the level and the patient of `start` into the globals its
    /// scene reads; the factory, or null with the reason for an unknown scene
    /// or a patient outside 1 to 4. A level is taken only by a scene with
    /// variants.
    static SceneFactory prepare(const Start& start, std::string& error);
    /// The scene of `start`, built after `prepare`; null when it is unknown
    /// or cannot be built.
    static engine::Scene* create(const Start& start);
    static engine::Scene* create(std::string_view name);

    /// Every registered scene with each of its levels and, where it shows
    /// one, each patient: what a soak or a benchmark goes through.
    static std::vector<Start> everyStart();
};

#define REGISTER_SCENE(SceneClass, variants)                     \
    [[maybe_unused]] static const bool SceneClass##_registered = \
        SceneRegistry::add(#SceneClass, &SceneClass::createScene, variants)
