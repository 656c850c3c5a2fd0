/*
 * Sorts the names in a catalog text into sections and answers which section a name is in. read()
 * walks the lines once, carrying the current section title from banner lines to asset lines, and
 * files each new name in the map that sectionOf() searches. A section enters the ordered list only
 * when a name is first filed under it, so one without new names is not listed.
 */
#include "app/CatalogSections.h"

#include <algorithm>
#include <sstream>

namespace tendwell::app {
namespace {

bool isBannerRule(const std::string& line) {
    return line.rfind("# ---", 0) == 0;
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

/// "Hand clinic (Hand_Viwe): the back of ..." -> "Hand clinic (Hand_Viwe)".
std::string titleOf(const std::string& bannerLine) {
    std::string title = trimmed(bannerLine.substr(1));
    const size_t end = title.find_first_of(":.");
    if (end != std::string::npos) {
        title.erase(end);
    }
    return trimmed(title);
}

bool isKind(const std::string& word) {
    return word == "picture" || word == "sound" || word == "particle" || word == "atlas" ||
           word == "skeleton";
}

/// The asset name after the kind: one word, or "in quotes" with blanks.
bool readName(std::istringstream& words, std::string& name) {
    if (!(words >> std::ws) || words.peek() != '"') {
        return static_cast<bool>(words >> name);
    }
    words.get();
    return static_cast<bool>(std::getline(words, name, '"'));
}

}  // namespace

void CatalogSections::use(const std::string& section) {
    if (std::find(_order.begin(), _order.end(), section) == _order.end()) {
        _order.push_back(section);
    }
}

void CatalogSections::read(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    std::string section = kGeneral;
    bool inBanner = false;
    bool titled = false;
    while (std::getline(lines, line)) {
        if (isBannerRule(line)) {
            // A rule line both opens and closes a banner, so rules must come in pairs; after an
            // unpaired one, asset lines are skipped until the next rule.
            inBanner = !inBanner;
            titled = false;
            continue;
        }
        if (inBanner) {
            // The first line with a usable title counts; a banner with none leaves the previous
            // section in force.
            if (!titled && line.rfind('#', 0) == 0 && !titleOf(line).empty()) {
                section = titleOf(line);
                titled = true;
            }
            continue;
        }
        std::istringstream words(line);
        std::string kind;
        std::string name;
        if (words >> kind && isKind(kind) && readName(words, name)) {
            // A name listed again keeps the section of its first listing.
            if (_sectionOfName.emplace(name, section).second) {
                use(section);
            }
        }
    }
}

// The reference points into this object and must not outlive it.
const std::string& CatalogSections::sectionOf(const std::string& name) const {
    const auto found = _sectionOfName.find(name);
    return found == _sectionOfName.end() ? _general : found->second;
}

}  // namespace tendwell::app
