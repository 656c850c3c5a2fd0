/*
 * Reads typed values out of parsed skeleton JSON and reports bad ones by throwing
 * SkeletonFormatError. The as... functions convert an element already in hand, and the read...
 * functions mostly look up a key first and then use them. A fallback covers only a missing key: a
 * value that is present but of the wrong type or out of range fails the load instead of being
 * quietly replaced.
 */
#include "engine/skeleton/SkeletonJsonFields.h"

#include <cmath>
#include <limits>

namespace engine::skeleton_json {

void fail(const std::string& message) {
    throw SkeletonFormatError(message);
}

// The limit counts bytes, not characters: a name of 64 bytes shows its first 60 followed by "...".
std::string inQuotes(std::string_view text) {
    // Names come from the file; keep a hostile one from flooding the log.
    constexpr size_t kShown = 60;
    std::string out = "'";
    out.append(text.substr(0, kShown));
    if (text.size() > kShown)
        out += "...";
    return out + "'";
}

std::optional<Element> field(Object object, std::string_view key) {
    Element value;
    // Any lookup error counts as the key being absent, so callers see just one kind of missing.
    if (object.at_key(key).get(value) != simdjson::SUCCESS)
        return std::nullopt;
    return value;
}

Object asObject(Element element, std::string_view what) {
    Object object;
    if (element.get_object().get(object) != simdjson::SUCCESS) {
        fail(std::string(what) + " is not an object");
    }
    return object;
}

Array asArray(Element element, std::string_view what) {
    Array array;
    if (element.get_array().get(array) != simdjson::SUCCESS) {
        fail(std::string(what) + " is not an array");
    }
    return array;
}

std::string_view asString(Element element, std::string_view what) {
    std::string_view text;
    if (element.get_string().get(text) != simdjson::SUCCESS) {
        fail(std::string(what) + " is not a string");
    }
    // The view points into the parser's storage, so copy the text if it must outlive the parsed
    // document.
    return text;
}

float asFloat(Element element, std::string_view what) {
    double value = 0;
    if (element.get_double().get(value) != simdjson::SUCCESS) {
        fail(std::string(what) + " is not a number");
    }
    // Checked while still a double: 1e39 is a valid double but has no finite float, so it is
    // refused before the cast.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        fail(std::string(what) + " is out of range");
    }
    return float(value);
}

int asInt(Element element, std::string_view what, int low, int high) {
    // Read as a double so that 3.0 is accepted as 3; 2.5 is turned away by the floor test below.
    double value = 0;
    if (element.get_double().get(value) != simdjson::SUCCESS) {
        fail(std::string(what) + " is not a number");
    }
    // The range is tested before the cast, since converting a double outside int's range is
    // undefined. The negated form also refuses NaN.
    if (!(value >= low && value <= high) || value != std::floor(value)) {
        fail(std::string(what) + " " + std::to_string(value) + " is out of range");
    }
    return int(value);
}

size_t checkedSize(Array array, size_t limit, std::string_view what) {
    const size_t size = array.size();
    // A count equal to the limit is still allowed.
    if (size > limit) {
        fail(std::string(what) + ": " + std::to_string(size) + " entries (at most " +
             std::to_string(limit) + ")");
    }
    return size;
}

float readFloat(Object object, std::string_view key, float fallback) {
    const auto value = field(object, key);
    return value ? asFloat(*value, inQuotes(key)) : fallback;
}

bool readBool(Object object, std::string_view key, bool fallback) {
    const auto value = field(object, key);
    if (!value)
        return fallback;
    bool flag = false;
    if (value->get_bool().get(flag) != simdjson::SUCCESS)
        fail(inQuotes(key) + " is not true or false");
    return flag;
}

std::string_view readString(Object object, std::string_view key, std::string_view fallback) {
    const auto value = field(object, key);
    return value ? asString(*value, inQuotes(key)) : fallback;
}

std::optional<std::string_view> readOptionalString(Object object, std::string_view key) {
    const auto value = field(object, key);
    // An explicit null counts as absent here, while readString() would reject it as not a string.
    if (!value || value->is_null())
        return std::nullopt;
    return asString(*value, inQuotes(key));
}

Color4F parseColor(std::string_view hex) {
    if (hex.size() != 8 && hex.size() != 6)
        fail("colour " + inQuotes(hex) + " is not rrggbbaa");
    // Six digits fill only the first three components, so alpha keeps its 1 and the colour is
    // opaque.
    float components[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        int value = 0;
        for (size_t j = 0; j < 2; ++j) {
            const char c = hex[i * 2 + j];
            int digit;
            if (c >= '0' && c <= '9') {
                digit = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                digit = c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                digit = c - 'A' + 10;
            } else {
                // fail() throws, so the code below never runs with digit unset.
                fail("colour " + inQuotes(hex) + " is not hexadecimal");
            }
            // The first digit is the high one: "80" gives 8 * 16 + 0 = 128, which is stored as
            // about 0.502.
            value = value * 16 + digit;
        }
        components[i] = float(value) / 255.0f;
    }
    return Color4F{components[0], components[1], components[2], components[3]};
}

Color4F readColor(Object object, std::string_view key, Color4F fallback) {
    const auto value = field(object, key);
    return value ? parseColor(asString(*value, inQuotes(key))) : fallback;
}

std::vector<float> readNumbers(Element element, std::string_view what, size_t limit) {
    const Array array = asArray(element, what);
    std::vector<float> numbers;
    // The size check runs before the reservation, so an oversized array fails without memory being
    // set aside for it.
    numbers.reserve(checkedSize(array, limit, what));
    for (Element value : array)
        numbers.push_back(asFloat(value, what));
    return numbers;
}

}  // namespace engine::skeleton_json
