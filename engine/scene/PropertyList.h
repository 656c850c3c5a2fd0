#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>

namespace engine {

/// The top-level dictionary of an XML property list (`<plist><dict>`), with
/// its plain values by key: `<real>`, `<integer>`, `<string>`, `<true/>` and
/// `<false/>`. Nested dictionaries, arrays, data and dates are skipped.
class PropertyList {
public:
    using Value = std::variant<double, std::string, bool>;

    /// Reads `size` bytes of XML. False, with a reason in `error`, when they
    /// are not a property list with a dictionary at the top or a number does
    /// not parse; never throws. An empty number element counts as 0.
    bool parse(const void* data, size_t size, std::string& error);

    bool has(const std::string& key) const { return _values.count(key) != 0; }
    /// The number under `key`; booleans count as 0 and 1. Empty when the key
    /// is missing or holds a string.
    std::optional<double> getNumber(const std::string& key) const;
    /// The string under `key`; empty when missing or not a string.
    std::optional<std::string> getString(const std::string& key) const;
    size_t size() const { return _values.size(); }

private:
    std::unordered_map<std::string, Value> _values;
};

}  // namespace engine
