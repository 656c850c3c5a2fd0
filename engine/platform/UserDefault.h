#pragma once

#include <map>
#include <string>
#include <variant>

namespace engine {

/// The key-value settings store. Values are typed; `flush` persists them
/// atomically. A missing or corrupt file reads as an empty store.
///
/// The file is a small XML document, one element per key named after its type:
///   <settings><float key="AdScaleRatio">1</float><bool key="x">true</bool></settings>
/// Until `setFilePath` is called the store lives in memory only.
class UserDefault {
public:
    static UserDefault& instance();

    /// Where the store lives; loads it at once (replacing the values in memory).
    void setFilePath(const std::string& path);
    const std::string& getFilePath() const { return _path; }

    /// The value of `key`, or `fallback` when it is absent. Numeric types
    /// (bool, int, float, double) convert among each other; a string never
    /// reads as a number, nor a number as a string.
    bool getBoolForKey(const std::string& key, bool fallback = false) const;
    int getIntegerForKey(const std::string& key, int fallback = 0) const;
    float getFloatForKey(const std::string& key, float fallback = 0) const;
    double getDoubleForKey(const std::string& key, double fallback = 0) const;
    std::string getStringForKey(const std::string& key, const std::string& fallback = "") const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const { return _values.count(key) != 0; }
    void deleteValueForKey(const std::string& key) { _values.erase(key); }

    /// Writes the store to its file (temporary file, then rename), so a crash
    /// leaves the old file intact. False, logged, without a file path or on a
    /// write error.
    bool flush();
    /// Forgets the values in memory and reads the file again.
    void reload();
    /// Why the last load started from an empty store although the file was
    /// there (unreadable or corrupt), as logged; "" when it read or was absent.
    const std::string& getLoadProblem() const { return _loadProblem; }

    using Value = std::variant<bool, int, float, double, std::string>;

private:
    const Value* find(const std::string& key) const;

    std::string _path;
    std::string _loadProblem;
    std::map<std::string, Value> _values;
};

}  // namespace engine
