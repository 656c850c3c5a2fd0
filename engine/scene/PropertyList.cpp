/*
 * Turns the bytes of an XML property list into a flat map from key to number, string or boolean,
 * then answers typed lookups on it. The parse walks the top dictionary's child elements as
 * alternating keys and values and stops at the first malformed pair with a reason. Each parse
 * clears the map first, and a failed one keeps the pairs read before the error, so its result must
 * be checked before any lookup.
 */
#include "engine/scene/PropertyList.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include <pugixml.hpp>

namespace engine {
namespace {

std::string_view trim(std::string_view text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Numbers are read without the C locale so that a decimal comma setting on
// the device cannot change what a file means.
bool parseNumber(std::string_view text, double& value) {
    // std::from_chars skips no leading blanks, so " 12 " has to be trimmed first.
    text = trim(text);
    if (text.empty()) {
        // Designer tools write <integer></integer> for values left at zero.
        value = 0;
        return true;
    }
    // std::from_chars takes a minus sign but not a plus: "+5" is read as "5".
    if (text.front() == '+')
        text.remove_prefix(1);
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Stopping short of the end refuses "12px"; the finite check refuses "inf" and "nan", which
    // std::from_chars accepts.
    return status == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

}  // namespace

bool PropertyList::parse(const void* data, size_t size, std::string& error) {
    _values.clear();
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(data, size);
    if (!result) {
        error = std::string("not XML (") + result.description() + " at byte " +
                std::to_string(result.offset) + ")";
        return false;
    }
    // A bare dict as the root element is accepted too.
    pugi::xml_node dict = document.child("plist").child("dict");
    if (!dict)
        dict = document.child("dict");
    if (!dict) {
        error = "no <plist><dict> at the top";
        return false;
    }

    // Each turn consumes a key and its value: `node` ends on the value, so the loop's own step
    // reaches the next key. Comments and blank text between elements are passed over.
    for (pugi::xml_node node = dict.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element)
            continue;
        if (std::strcmp(node.name(), "key") != 0) {
            error = std::string("expected <key>, found <") + node.name() + ">";
            return false;
        }
        const std::string key = node.child_value();
        pugi::xml_node value = node.next_sibling();
        while (value && value.type() != pugi::node_element)
            value = value.next_sibling();
        if (!value) {
            error = key + " has no value";
            return false;
        }
        const std::string_view kind = value.name();
        if (kind == "real" || kind == "integer") {
            double number = 0;
            if (!parseNumber(value.child_value(), number)) {
                error = key + ": not a number (\"" + value.child_value() + "\")";
                return false;
            }
            // A repeated key keeps its last value.
            _values[key] = number;
        } else if (kind == "string") {
            // The explicit std::string matters: under older variant rules a bare char pointer
            // could be stored as a bool.
            _values[key] = std::string(value.child_value());
        } else if (kind == "true" || kind == "false") {
            _values[key] = kind == "true";
        } else if (kind == "key") {
            // Two keys in a row are an error; skipping the second like an unused kind would lose
            // its own pairing.
            error = key + " has no value";
            return false;
        }
        // Other kinds (dict, array, data, date) carry nothing a flat reader
        // uses; their key is skipped with them.
        node = value;
    }
    return true;
}

std::optional<double> PropertyList::getNumber(const std::string& key) const {
    auto it = _values.find(key);
    if (it == _values.end())
        return std::nullopt;
    if (const double* number = std::get_if<double>(&it->second))
        return *number;
    if (const bool* flag = std::get_if<bool>(&it->second))
        return *flag ? 1.0 : 0.0;
    return std::nullopt;
}

std::optional<std::string> PropertyList::getString(const std::string& key) const {
    auto it = _values.find(key);
    if (it == _values.end())
        return std::nullopt;
    // Numbers and booleans are not turned into text.
    if (const std::string* text = std::get_if<std::string>(&it->second))
        return *text;
    return std::nullopt;
}

}  // namespace engine
