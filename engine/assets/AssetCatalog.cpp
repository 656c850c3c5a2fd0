/*
 * Reads text catalogs of assets, one per line, and answers lookups by name or by scene. loadText()
 * cuts the text into lines, tracks the section banners that name scenes, and hands each line to
 * addLine(), which splits it into fields, parses them by kind and stores the entry. _entries holds
 * the data, _order the names in the order first listed, and _sceneAssets the names for each scene.
 * Lookups see just what has been loaded so far; they do not load the built-in catalog themselves.
 */
#include "engine/assets/AssetCatalog.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#ifndef TENDWELL_ASSET_DIR
// The fallback when the build defines no directory. It has to be a string literal, because the
// constructor joins it to the file name by literal concatenation.
#define TENDWELL_ASSET_DIR "assets"
#endif

namespace engine {
namespace {

// Keeps the order of first appearance. The search is linear, so this suits short lists.
void addOnce(std::vector<std::string>& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

/// "# Scenes: Hand_Viwe Color_View" in a banner: the scene class names that
/// load the section's assets, added to `scenes`.
void readScenesLine(const std::string& line, std::vector<std::string>& scenes) {
    static const std::string kPrefix = "# Scenes:";
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    if (line.rfind(kPrefix, 0) != 0)
        return;
    std::istringstream words(line.substr(kPrefix.size()));
    std::string scene;
    while (words >> scene)
        addOnce(scenes, scene);
}

using Fields = std::vector<std::string_view>;

// Blank-separated fields up to the first one that opens a comment.
Fields splitFields(std::string_view line) {
    // The fields are views into the caller's line and are valid only as long as that text lives.
    Fields fields;
    size_t pos = 0;
    while (pos < line.size()) {
        // Counting \r as a blank lets files with Windows line ends parse the same way.
        const size_t start = line.find_first_not_of(" \t\r", pos);
        if (start == std::string_view::npos) {
            break;
        }
        // A # counts as a comment only at the start of a field; a#b stays one field.
        if (line[start] == '#') {
            break;
        }
        // A name with blanks in it is written in double quotes.
        if (line[start] == '"') {
            const size_t close = line.find('"', start + 1);
            // Without a closing quote the text falls through and is read as a plain field, with
            // the quote mark as part of it.
            if (close != std::string_view::npos) {
                fields.push_back(line.substr(start + 1, close - start - 1));
                pos = close + 1;
                continue;
            }
        }
        size_t end = line.find_first_of(" \t\r", start);
        if (end == std::string_view::npos) {
            end = line.size();
        }
        fields.push_back(line.substr(start, end - start));
        pos = end;
    }
    return fields;
}

// Empty parts are kept so that callers can reject them: "a,,b" gives three parts, and empty text
// gives one empty part.
std::vector<std::string_view> splitList(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return parts;
}

// The whole text must be a number, so "12px" fails because parsing stops before the end.
// from_chars also accepts "inf" and "nan", which is why callers test the range and
// std::isfinite().
bool parseNumber(std::string_view text, float& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

bool parseSize(std::string_view text, Size& size) {
    // Splitting at the first x turns "64x32" into 64 and 32, while "1x2x3" fails since "2x3" is
    // not a number.
    const size_t cross = text.find('x');
    if (cross == std::string_view::npos) {
        return false;
    }
    float width = 0;
    float height = 0;
    // Writing !(width > 0) also rejects NaN, which width <= 0 would let through.
    if (!parseNumber(text.substr(0, cross), width) ||
        !parseNumber(text.substr(cross + 1), height) || !(width > 0) || !(height > 0) ||
        !std::isfinite(width) || !std::isfinite(height)) {
        return false;
    }
    size = Size(width, height);
    return true;
}

bool parseKind(std::string_view word, AssetKind& kind) {
    static constexpr std::pair<std::string_view, AssetKind> kKinds[] = {
        {"picture", AssetKind::Picture},   {"sound", AssetKind::Sound},
        {"particle", AssetKind::Particle}, {"atlas", AssetKind::Atlas},
        {"skeleton", AssetKind::Skeleton},
    };
    for (const auto& [name, value] : kKinds) {
        if (name == word) {
            kind = value;
            return true;
        }
    }
    return false;
}

const char* kindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Picture:
            return "picture";
        case AssetKind::Sound:
            return "sound";
        case AssetKind::Particle:
            return "particle";
        case AssetKind::Atlas:
            return "atlas";
        case AssetKind::Skeleton:
            return "skeleton";
    }
    // Reached only by a value outside the enumerators, as every case above returns.
    return "?";
}

bool parseShape(std::string_view word, PlaceholderShape& shape) {
    if (word == "rect") {
        shape = PlaceholderShape::Rectangle;
    } else if (word == "rounded") {
        shape = PlaceholderShape::RoundedRectangle;
    } else if (word == "ellipse") {
        shape = PlaceholderShape::Ellipse;
    } else if (word == "frame") {
        shape = PlaceholderShape::Frame;
    } else if (word == "glow") {
        shape = PlaceholderShape::Glow;
    } else {
        return false;
    }
    return true;
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Fields 0 and 1 are the kind and the name, so a picture's own fields begin at index 2. An omitted
// shape leaves the entry's default in place.
bool parsePicture(const Fields& fields, CatalogEntry& entry, std::string& error) {
    if (fields.size() < 3 || fields.size() > 4) {
        error = "a picture needs a size and may have a shape";
        return false;
    }
    if (!parseSize(fields[2], entry.size)) {
        error = "bad size " + quoted(fields[2]) + " (expected WIDTHxHEIGHT)";
        return false;
    }
    if (fields.size() == 4 && !parseShape(fields[3], entry.shape)) {
        error = "unknown shape " + quoted(fields[3]) + " (rect, rounded, ellipse or frame)";
        return false;
    }
    return true;
}

bool parseSound(const Fields& fields, CatalogEntry& entry, std::string& error) {
    if (fields.size() > 3) {
        error = "a sound has at most a length";
        return false;
    }
    // The length is optional; without it entry.duration keeps its default. Zero is refused here,
    // though an animation may have it.
    if (fields.size() == 3 && (!parseNumber(fields[2], entry.duration) || !(entry.duration > 0) ||
                               !std::isfinite(entry.duration))) {
        error = "bad length " + quoted(fields[2]) + " (expected seconds above 0)";
        return false;
    }
    return true;
}

bool parseParticle(const Fields& fields, CatalogEntry& entry, std::string& error) {
    if (fields.size() > 3) {
        error = "a particle file has at most a style";
        return false;
    }
    // The default passes the check below, so that check fails only when fields[2] exists and the
    // message can quote it.
    entry.style = fields.size() == 3 ? std::string(fields[2]) : "burst";
    if (entry.style != "ring" && entry.style != "burst") {
        error = "unknown particle style " + quoted(fields[2]) + " (ring or burst)";
        return false;
    }
    return true;
}

bool parseAnimations(std::string_view list, CatalogEntry& entry, std::string& error) {
    for (std::string_view item : splitList(list, ',')) {
        // Taking the last colon lets a name contain colons: "a:b:1.5" is animation "a:b" lasting
        // 1.5 seconds.
        const size_t colon = item.rfind(':');
        CatalogAnimation animation;
        // The colon test must come first: it rules out a missing colon and an empty name before
        // the substr() calls rely on the position.
        if (colon == std::string_view::npos || colon == 0 ||
            !parseNumber(item.substr(colon + 1), animation.duration) ||
            !(animation.duration >= 0) || !std::isfinite(animation.duration)) {
            error = "bad animation " + quoted(item) + " (expected NAME:SECONDS)";
            return false;
        }
        animation.name = std::string(item.substr(0, colon));
        entry.animations.push_back(std::move(animation));
    }
    return true;
}

bool parseSkeleton(const Fields& fields, CatalogEntry& entry, std::string& error) {
    if (fields.size() < 3) {
        error = "a skeleton needs a size";
        return false;
    }
    if (!parseSize(fields[2], entry.size)) {
        error = "bad size " + quoted(fields[2]) + " (expected WIDTHxHEIGHT)";
        return false;
    }
    bool haveSlots = false;
    bool haveAnimations = false;
    for (size_t i = 3; i < fields.size(); ++i) {
        const std::string_view field = fields[i];
        // The two optional fields may come in either order. A repeated one fails its flag test and
        // ends in the error branch.
        if (field.starts_with("slots=") && !haveSlots) {
            haveSlots = true;
            // Both prefixes are six characters long, hence substr(6). A bare "slots=" yields one
            // empty name and is refused.
            for (std::string_view slot : splitList(field.substr(6), ',')) {
                if (slot.empty()) {
                    error = "empty slot name in " + quoted(field);
                    return false;
                }
                entry.slots.emplace_back(slot);
            }
        } else if (field.starts_with("anims=") && !haveAnimations) {
            haveAnimations = true;
            if (!parseAnimations(field.substr(6), entry, error)) {
                return false;
            }
        } else {
            error = "unexpected field " + quoted(field) + " (slots=... or anims=..., once each)";
            return false;
        }
    }
    return true;
}

}  // namespace

const char* assetKindName(AssetKind kind) {
    return kindName(kind);
}

AssetCatalog& AssetCatalog::instance() {
    static AssetCatalog catalog;
    return catalog;
}

AssetCatalog::AssetCatalog() : _builtInPath(TENDWELL_ASSET_DIR "/catalog.txt") {}

bool AssetCatalog::loadFile(const std::string& path) {
    std::string text;
    if (!FileUtils::readTextFile(path, text)) {
        logWarning("cannot read asset catalog %s", path.c_str());
        return false;
    }
    return loadText(text, path);
}

// A bad line is logged and skipped while the rest still load, so false means at least one line
// failed, not that nothing was added. Origin is used only in the log text.
bool AssetCatalog::loadText(const std::string& text, const std::string& origin) {
    bool allGood = true;
    bool inBanner = false;
    std::vector<std::string> sectionScenes;
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        ++lineNumber;
        const std::string line = text.substr(start, end - start);
        // The same marker opens and closes a banner, so inBanner flips at each one. With a banner
        // naming scenes A and B, the assets after its closing marker belong to both until another
        // banner opens.
        if (line.rfind("# ---", 0) == 0) {
            // A section's banner begins (or ends): what follows belongs to
            // the scenes its banner names, if any.
            if (!inBanner)
                sectionScenes.clear();
            inBanner = !inBanner;
        } else if (inBanner) {
            readScenesLine(line, sectionScenes);
        }
        std::string error;
        // Banner lines go through addLine() too, where the leading # makes them empty. Comparing
        // the size of _order tells an added name from a line that added nothing.
        const size_t listed = _order.size();
        if (!addLine(line, error)) {
            log("%s:%d: %s; line skipped", origin.c_str(), lineNumber, error.c_str());
            allGood = false;
        } else if (_order.size() > listed) {
            for (const std::string& scene : sectionScenes)
                addOnce(_sceneAssets[scene], _order.back());
        }
        // Skips the newline. After a last line without one, start passes the end of the text and
        // the loop stops.
        start = end + 1;
    }
    return allGood;
}

// Blank and comment lines count as success. The entry is built locally and stored only after every
// check, so a failed line leaves the catalog unchanged even if its parser had filled some fields.
bool AssetCatalog::addLine(const std::string& line, std::string& error) {
    const Fields fields = splitFields(line);
    if (fields.empty()) {
        return true;
    }

    CatalogEntry entry;
    if (!parseKind(fields[0], entry.kind)) {
        error = "unknown kind " + quoted(fields[0]);
        return false;
    }
    if (fields.size() < 2) {
        error = std::string("a ") + kindName(entry.kind) + " needs a file name";
        return false;
    }
    entry.name = std::string(fields[1]);
    if (!FileUtils::isSafeRelativeName(entry.name)) {
        error = "file name " + quoted(entry.name) + " leaves the asset directories";
        return false;
    }

    bool parsed = false;
    switch (entry.kind) {
        case AssetKind::Picture:
            parsed = parsePicture(fields, entry, error);
            break;
        case AssetKind::Sound:
            parsed = parseSound(fields, entry, error);
            break;
        case AssetKind::Particle:
            parsed = parseParticle(fields, entry, error);
            break;
        case AssetKind::Atlas:
            parsed = fields.size() == 2;
            if (!parsed) {
                error = "an atlas takes no fields after its name";
            }
            break;
        case AssetKind::Skeleton:
            parsed = parseSkeleton(fields, entry, error);
            break;
    }
    if (!parsed) {
        return false;
    }

    const auto existing = _entries.find(entry.name);
    if (existing == _entries.end()) {
        // The name is recorded before entry is moved from. Each name in _order thus has its entry
        // in _entries, which entries() relies on.
        _order.push_back(entry.name);
        _entries.emplace(entry.name, std::move(entry));
        return true;
    }
    // A name may be listed again only with the same kind; otherwise the first entry stays.
    if (existing->second.kind != entry.kind) {
        error = quoted(entry.name) + " is already listed as a " + kindName(existing->second.kind);
        return false;
    }
    // The same asset listed again: a later catalog refines an earlier one.
    existing->second = std::move(entry);
    return true;
}

void AssetCatalog::loadBuiltIn() {
    if (_builtInLoaded) {
        return;
    }
    // Set before loading, so a missing or faulty file is not tried again on each call.
    _builtInLoaded = true;
    loadFile(_builtInPath);
}

// Assets come in the order they were attached to the scene; an unknown scene gives an empty list.
std::vector<const CatalogEntry*> AssetCatalog::entriesOfScene(const std::string& scene) const {
    std::vector<const CatalogEntry*> result;
    const auto found = _sceneAssets.find(scene);
    if (found == _sceneAssets.end())
        return result;
    for (const std::string& name : found->second) {
        if (const CatalogEntry* entry = peek(name))
            result.push_back(entry);
    }
    return result;
}

// Only re-arms loadBuiltIn(). Entries loaded earlier stay, and the new file is merged into them.
void AssetCatalog::setBuiltInPath(const std::string& path) {
    _builtInPath = path;
    _builtInLoaded = false;
}

// Ends the life of all entries, so pointers returned by earlier lookups must not be used
// afterwards. Names already warned about will be reported again.
void AssetCatalog::clear() {
    _entries.clear();
    _order.clear();
    _sceneAssets.clear();
    _unknown.clear();
    _builtInLoaded = false;
}

// Warns once for each missing name, however often it is asked for. The catalog is checked first,
// so a name that was once missing is found after a later load adds it.
const CatalogEntry* AssetCatalog::find(const std::string& name) {
    if (const CatalogEntry* entry = peek(name)) {
        return entry;
    }
    if (std::find(_unknown.begin(), _unknown.end(), name) == _unknown.end()) {
        logWarning("asset not in catalog: %s", name.c_str());
        _unknown.push_back(name);
    }
    return nullptr;
}

// The quiet lookup: it neither warns nor records the name, so const methods can use it.
const CatalogEntry* AssetCatalog::peek(const std::string& name) const {
    const auto it = _entries.find(name);
    return it == _entries.end() ? nullptr : &it->second;
}

std::vector<const CatalogEntry*> AssetCatalog::entries() const {
    std::vector<const CatalogEntry*> result;
    result.reserve(_order.size());
    for (const std::string& name : _order) {
        result.push_back(&_entries.at(name));
    }
    return result;
}

}  // namespace engine
