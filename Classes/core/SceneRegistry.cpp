/*
 * Keeps a name-ordered table of scene factories, shared by the whole process, and turns a request
 * of name, level and patient into a scene. Registrations fill the table through `add`, and lookups
 * go through `find`. `prepare` checks a request and only then writes the global state that the new
 * scene reads. `create` runs `prepare` before it calls the factory, because a scene takes its
 * level and patient from those globals while it initialises. `everyStart` expands the table into
 * the single starts it allows.
 */
#include "core/SceneRegistry.h"

#include <map>
#include <utility>

#include "core/GameState.h"
#include "core/PatientRoster.h"
#include "engine/base/Log.h"

namespace {

/// Made on first use, so that registrations from any file's static
/// initialisation find it ready. Ordered by name.
std::map<std::string, SceneRegistry::Entry, std::less<>>& table() {
    // The transparent `std::less<>` lets `find` look up a `string_view` without building a
    // `std::string`.
    static std::map<std::string, SceneRegistry::Entry, std::less<>> entries;
    return entries;
}

}  // namespace

SceneVariants SceneVariants::none() {
    return {};
}

SceneVariants SceneVariants::clinicSelection() {
    // `perPatient` is false, so `everyStart` makes six starts here, one per level, and leaves the
    // patient as it is.
    return {&LevelNo, {1, 2, 3, 4, 5, 6}, false};
}

SceneVariants SceneVariants::clinic(int levelNo) {
    return {&LevelNo, {levelNo}, true};
}

SceneVariants SceneVariants::decoration(std::vector<int> levels) {
    return {&Current_Lavel, std::move(levels), true};
}

bool SceneRegistry::add(const char* name, SceneFactory factory, SceneVariants variants) {
    if (!factory) {
        engine::log("scene %s registered without a factory", name);
        return false;
    }
    // `try_emplace` leaves an existing entry untouched, so a repeated name cannot replace a
    // factory already in use.
    const bool added = table().try_emplace(name, Entry{name, factory, std::move(variants)}).second;
    if (!added)
        engine::log("scene %s registered twice; the first one stays", name);
    return added;
}

const SceneRegistry::Entry* SceneRegistry::find(std::string_view name) {
    const auto found = table().find(name);
    // A map never moves its nodes, so this pointer stays good while later scenes register.
    return found == table().end() ? nullptr : &found->second;
}

std::vector<const SceneRegistry::Entry*> SceneRegistry::entries() {
    std::vector<const Entry*> all;
    for (const auto& [name, entry] : table())
        all.push_back(&entry);
    return all;
}

std::vector<std::string> SceneRegistry::names() {
    std::vector<std::string> all;
    for (const auto& [name, entry] : table())
        all.push_back(name);
    return all;
}

SceneFactory SceneRegistry::factoryOf(std::string_view name) {
    const Entry* entry = find(name);
    return entry ? entry->factory : nullptr;
}

SceneFactory SceneRegistry::prepare(const Start& start, std::string& error) {
    const Entry* entry = find(start.name);
    if (!entry) {
        error = "no scene \"" + start.name + "\"; known scenes:";
        for (const std::string& name : names())
            error += " " + name;
        return nullptr;
    }
    // Both refusals come before the first write, so a rejected start leaves the level and patient
    // globals unchanged.
    if (start.patient != kKeep && (start.patient < 1 || start.patient > PatientRoster::kPatients)) {
        error = "--patient takes 1 to 4";
        return nullptr;
    }
    if (start.patient != kKeep)
        Selected_Charater = start.patient;
    if (start.level != kKeep && entry->variants.level)
        *entry->variants.level = start.level;
    return entry->factory;
}

engine::Scene* SceneRegistry::create(const Start& start) {
    std::string error;
    const SceneFactory factory = prepare(start, error);
    if (!factory) {
        engine::log("cannot start a scene: %s", error.c_str());
        return nullptr;
    }
    return factory();
}

engine::Scene* SceneRegistry::create(std::string_view name) {
    return create(Start{std::string(name)});
}

std::vector<SceneRegistry::Start> SceneRegistry::everyStart() {
    std::vector<Start> starts;
    for (const Entry* entry : entries()) {
        std::vector<int> levels = entry->variants.levels;
        // A scene without levels still gets one pass, with `kKeep` standing in for the level. With
        // four patients, `none()` gives 1 start and `clinic(2)` gives 1 x 4 = 4.
        if (levels.empty())
            levels.push_back(kKeep);
        std::vector<int> patients{kKeep};
        if (entry->variants.perPatient) {
            patients.clear();
            for (int patient = 1; patient <= PatientRoster::kPatients; ++patient)
                patients.push_back(patient);
        }
        // Levels form the outer loop: each patient of one level comes before the next level
        // begins.
        for (int level : levels) {
            for (int patient : patients)
                starts.push_back({entry->name, level, patient});
        }
    }
    return starts;
}
