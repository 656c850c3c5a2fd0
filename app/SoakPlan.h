#pragma once

#include <string>
#include <vector>

namespace tendwell::app {

/// One scene a soak drives: a scene class, the variant it is built in and
/// the patient chosen.
struct SoakCase {
    std::string scene;
    int level = -1;   ///< -1 = the scene has no variants
    int patient = 1;  ///< 1 to 4

    /// "Color_View level 2 patient 3".
    std::string describe() const;
};

/// Which scenes a soak visits: every scene class the program can start, in
/// each of its variants, with each patient. New scene classes join by
/// being startable; this is the one place that knows where they are listed.
class SoakPlan {
public:
    SoakPlan() = delete;

    static constexpr int kPatients = 4;

    /// Every case, or those of the one scene class `onlyScene` names ("" =
    /// all). An unknown class gives no case.
    static std::vector<SoakCase> cases(const std::string& onlyScene = "");
    /// Every scene class, in a stable order.
    static std::vector<std::string> sceneNames();
    /// Makes the next launch start on the case's scene; false with the reason.
    static bool arrange(const SoakCase& soakCase, std::string& error);
};

}  // namespace tendwell::app
