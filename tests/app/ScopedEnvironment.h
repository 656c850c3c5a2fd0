/*
 * Records a variable's value before its first change and replays that record in the destructor, so
 * both set and unset call remember before they touch the environment.
 */
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace tendwell::app::testing {

/// Sets or clears environment variables for one test and puts every one
/// back as it was when the test ends.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment() {
        for (const auto& [name, value] : _saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void set(const std::string& name, const std::string& value) {
        remember(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    void unset(const std::string& name) {
        remember(name);
        ::unsetenv(name.c_str());
    }

private:
    void remember(const std::string& name) {
        // Only the first call for a name saves anything; a second set would otherwise record the
        // test's own value as the original.
        if (_saved.count(name) != 0) {
            return;
        }
        const char* value = std::getenv(name.c_str());
        // An empty optional marks a variable that did not exist, which the destructor unsets
        // rather than setting it to "".
        _saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
    }

    std::map<std::string, std::optional<std::string>> _saved;
};

}  // namespace tendwell::app::testing
