#pragma once

#include <map>
#include <string>
#include <vector>

namespace tendwell::app {

/// The sections of a catalog file as its banner comments name them:
///
///   # ---------------------------------------------------------------------
///   # Hand clinic (Hand_Viwe): the back of the hand and ...
///   # ---------------------------------------------------------------------
///
/// names the section "Hand clinic (Hand_Viwe)" (the banner's first line up
/// to a colon or full stop). Assets listed before the first banner belong
/// to "General".
class CatalogSections {
public:
    static constexpr const char* kGeneral = "General";

    /// Reads catalog text; lines that are not assets are passed over.
    void read(const std::string& text);

    /// The section of `name`; kGeneral for a name the text does not list.
    const std::string& sectionOf(const std::string& name) const;
    /// Every section in the order of the text (kGeneral first when used).
    const std::vector<std::string>& getSections() const { return _order; }

private:
    void use(const std::string& section);

    std::map<std::string, std::string> _sectionOfName;
    std::vector<std::string> _order;
    std::string _general = kGeneral;
};

}  // namespace tendwell::app
