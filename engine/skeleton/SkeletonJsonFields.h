#pragma once

// Typed, checked access to the JSON values of skeleton files, shared by the
// skeleton and animation readers. Every problem is thrown as a
// SkeletonFormatError that the reader turns into one log line.

#include <simdjson.h>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Types.h"

namespace engine::skeleton_json {

using Element = simdjson::dom::element;
using Object = simdjson::dom::object;
using Array = simdjson::dom::array;

struct SkeletonFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Far above anything an editor writes, far below what would exhaust memory.
constexpr size_t kMaxItems = 100000;
/// Meshes draw with 16-bit indices.
constexpr size_t kMaxMeshVertices = 65535;

[[noreturn]] void fail(const std::string& message);

/// Runs `body`; a format error it throws gets `context()` put in front.
/// The context is only built when something failed.
template <class Context, class Body>
decltype(auto) within(Context&& context, Body&& body) {
    try {
        return body();
    } catch (const SkeletonFormatError& error) {
        throw SkeletonFormatError(context() + ": " + error.what());
    }
}

std::string inQuotes(std::string_view text);

std::optional<Element> field(Object object, std::string_view key);
Object asObject(Element element, std::string_view what);
Array asArray(Element element, std::string_view what);
std::string_view asString(Element element, std::string_view what);
/// A finite number that fits a float.
float asFloat(Element element, std::string_view what);
/// A whole number within [low, high].
int asInt(Element element, std::string_view what, int low, int high);
size_t checkedSize(Array array, size_t limit, std::string_view what);

float readFloat(Object object, std::string_view key, float fallback);
bool readBool(Object object, std::string_view key, bool fallback);
std::string_view readString(Object object, std::string_view key, std::string_view fallback);
/// Absent or null: no value.
std::optional<std::string_view> readOptionalString(Object object, std::string_view key);
/// "rrggbbaa" or "rrggbb" (alpha 1).
Color4F parseColor(std::string_view hex);
Color4F readColor(Object object, std::string_view key, Color4F fallback);
/// Every element a number; at most `limit` of them.
std::vector<float> readNumbers(Element element, std::string_view what, size_t limit);

}  // namespace engine::skeleton_json
