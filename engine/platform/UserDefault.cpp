/*
 * Holds typed settings in a map and moves them to and from an XML file. Setters change memory
 * only: nothing reaches the disk until flush writes the whole map. Loading replaces the whole map,
 * so changes not yet flushed are lost on reload, and values set before setFilePath are dropped by
 * it. The element name carries the type both ways, written by typeName and read by parseValue.
 * Getters look the key up through find and return their fallback when it is absent or of a kind
 * that does not convert.
 */
#include "engine/platform/UserDefault.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <limits>
#include <pugixml.hpp>
#include <sstream>
#include <type_traits>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

constexpr const char* kRootElement = "settings";

// std::to_chars writes the shortest text that reads back to the same value, so a
// float or double survives a flush and a reload bit for bit.
template <typename Number>
std::string numberToText(Number value) {
    // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters, so
    // 64 leaves room. to_chars writes no terminator, which is why the string is built from the
    // pointer range.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

template <typename Number>
bool textToNumber(const char* text, Number& value) {
    const char* end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, value);
    // The whole text has to be consumed: "12px" stops at the "p" and is refused, and so is " 12",
    // because from_chars skips no blanks. An int entry of 99999999999 fails as out of range. After
    // a failure `value` may already hold the leading number, so callers must not use it.
    return result.ec == std::errc() && result.ptr == end && text != end;
}

bool textToBool(const char* text, bool& value) {
    if (std::strcmp(text, "true") == 0) {
        value = true;
        return true;
    }
    if (std::strcmp(text, "false") == 0) {
        value = false;
        return true;
    }
    return false;
}

const char* typeName(const UserDefault::Value& value) {
    // The cases follow the order of the alternatives in Value. Reordering the variant without
    // changing this switch would write values under the wrong element name, and the next load
    // would read them as another type or skip them.
    switch (value.index()) {
        case 0:
            return "bool";
        case 1:
            return "int";
        case 2:
            return "float";
        case 3:
            return "double";
        default:
            return "string";
    }
}

std::string valueToText(const UserDefault::Value& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                return v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else {
                return numberToText(v);
            }
        },
        value);
}

// Parses into a typed local first: its type selects the variant alternative, and a failed
// conversion leaves `value` untouched. The names must match those from typeName exactly, including
// case; an unknown one is refused.
bool parseValue(const std::string& type, const char* text, UserDefault::Value& value) {
    if (type == "bool") {
        bool b = false;
        if (!textToBool(text, b)) {
            return false;
        }
        value = b;
    } else if (type == "int") {
        int i = 0;
        if (!textToNumber(text, i)) {
            return false;
        }
        value = i;
    } else if (type == "float") {
        float f = 0;
        if (!textToNumber(text, f)) {
            return false;
        }
        value = f;
    } else if (type == "double") {
        double d = 0;
        if (!textToNumber(text, d)) {
            return false;
        }
        value = d;
    } else if (type == "string") {
        value = std::string(text);
    } else {
        return false;
    }
    return true;
}

// Numbers convert among each other so that a hand-edited "1" under <int> still reads
// as a float; text never turns into a number or back.
template <typename Number>
Number numberOr(const UserDefault::Value* value, Number fallback) {
    // Strings leave here already. The string branch in the visitor below is still needed because
    // the lambda must compile for every alternative.
    if (value == nullptr || std::holds_alternative<std::string>(*value)) {
        return fallback;
    }
    return std::visit(
        [fallback](const auto& v) -> Number {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return fallback;
            } else if constexpr (std::is_floating_point_v<T> && std::is_same_v<Number, int>) {
                // Out of range, a float to int conversion is undefined.
                constexpr double kLow = std::numeric_limits<int>::min() - 1.0;
                // The bounds are exclusive, -2147483649 and 2147483648 for a 32-bit int, and a
                // double holds both exactly. 2147483647.9 still fits and truncates to 2147483647,
                // while 2147483648 gives the fallback. NaN fails both comparisons and gives the
                // fallback as well.
                constexpr double kHigh = std::numeric_limits<int>::max() + 1.0;
                const bool fits = static_cast<double>(v) > kLow && static_cast<double>(v) < kHigh;
                return fits ? static_cast<int>(v) : fallback;
            } else {
                // With bool on either side, true reads as 1 and a nonzero number, even 0.5, reads
                // as true.
                return static_cast<Number>(v);
            }
        },
        *value);
}

}  // namespace

UserDefault& UserDefault::instance() {
    // Built on the first call, so other static objects can use the store while they are being
    // constructed.
    static UserDefault store;
    return store;
}

void UserDefault::setFilePath(const std::string& path) {
    _path = path;
    reload();
}

const UserDefault::Value* UserDefault::find(const std::string& key) const {
    const auto it = _values.find(key);
    // The pointer leads into the map and is valid only until that entry is erased or the map is
    // cleared. The getters use it at once and do not keep it.
    return it == _values.end() ? nullptr : &it->second;
}

bool UserDefault::getBoolForKey(const std::string& key, bool fallback) const {
    return numberOr(find(key), fallback);
}

int UserDefault::getIntegerForKey(const std::string& key, int fallback) const {
    return numberOr(find(key), fallback);
}

float UserDefault::getFloatForKey(const std::string& key, float fallback) const {
    return numberOr(find(key), fallback);
}

double UserDefault::getDoubleForKey(const std::string& key, double fallback) const {
    return numberOr(find(key), fallback);
}

std::string UserDefault::getStringForKey(const std::string& key,
                                         const std::string& fallback) const {
    const Value* value = find(key);
    // Numbers are not turned into text here: a key stored as int 5 returns the fallback.
    if (value == nullptr || !std::holds_alternative<std::string>(*value)) {
        return fallback;
    }
    return std::get<std::string>(*value);
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    // Assigning replaces the stored type along with the value. A bool set over a string key makes
    // getStringForKey return its fallback from then on, and the next flush writes a <bool>
    // element. The other setters work the same way.
    _values[key] = value;
}
void UserDefault::setIntegerForKey(const std::string& key, int value) {
    _values[key] = value;
}
void UserDefault::setFloatForKey(const std::string& key, float value) {
    _values[key] = value;
}
void UserDefault::setDoubleForKey(const std::string& key, double value) {
    _values[key] = value;
}
void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    _values[key] = value;
}

bool UserDefault::flush() {
    if (_path.empty()) {
        log("settings store has no file yet; values stay in memory");
        return false;
    }
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(kRootElement);
    // The map iterates in key order, so equal settings give the same file whatever order they were
    // set in.
    for (const auto& [key, value] : _values) {
        pugi::xml_node entry = root.append_child(typeName(value));
        entry.append_attribute("key").set_value(key.c_str());
        const std::string text = valueToText(value);
        // An empty string becomes an element without text. On load its text reads as "", so the
        // key comes back as an empty string instead of going missing.
        if (!text.empty()) {
            entry.text().set(text.c_str());
        }
    }
    // The document is built in memory first, because the atomic write takes the complete bytes in
    // one call.
    std::ostringstream out;
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    const std::string bytes = out.str();
    if (!FileUtils::writeFileAtomically(_path, bytes.data(), bytes.size())) {
        logWarning("settings not saved to %s", _path.c_str());
        return false;
    }
    return true;
}

void UserDefault::reload() {
    _values.clear();
    // Cleared before each load, so that a problem from an earlier file is not still reported after
    // a good load.
    _loadProblem.clear();
    if (_path.empty()) {
        return;
    }
    std::error_code error;
    if (!std::filesystem::exists(_path, error)) {
        log("settings file %s not found; starting with an empty store", _path.c_str());
        return;
    }
    std::string text;
    if (!FileUtils::readTextFile(_path, text)) {
        _loadProblem = "settings file " + _path + " unreadable; starting with an empty store";
        logWarning("%s", _loadProblem.c_str());
        return;
    }
    // Keep a value that is only whitespace, and keep line ends as written.
    const unsigned options =
        (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size(), options);
    const pugi::xml_node root = document.child(kRootElement);
    // Both tests are needed: well-formed XML with a different root element parses without error
    // but holds no settings. Nothing has been stored yet at this point, so returning leaves the
    // store empty.
    if (!parsed || !root) {
        _loadProblem = "settings file " + _path + " is corrupt (" +
                       (parsed ? "no <settings> element" : parsed.description()) +
                       "); starting with an empty store";
        logWarning("%s", _loadProblem.c_str());
        return;
    }
    for (const pugi::xml_node& entry : root.children()) {
        // Text typed between the entries is a child node as well; it is passed over without a log
        // line.
        if (entry.type() != pugi::node_element) {
            continue;
        }
        const pugi::xml_attribute key = entry.attribute("key");
        Value value;
        // A bad entry costs only itself: <int key="a">x</int> is skipped and logged, and the
        // entries after it still load.
        if (!key || !parseValue(entry.name(), entry.text().get(), value)) {
            log("settings file %s: skipped unreadable entry <%s key=\"%s\">", _path.c_str(),
                entry.name(), key.value());
            continue;
        }
        // When a key occurs twice the later entry wins, even if its type differs.
        _values[key.value()] = std::move(value);
    }
}

}  // namespace engine
