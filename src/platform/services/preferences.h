#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Qel::Platform {

/// The player's choices on this device: integers, floats and texts by key. Every change replaces the file atomically.
/// A key that is absent, or holds a value of another type, reads as the fallback.
class Preferences {
public:
    /// Kept in memory only.
    Preferences() = default;
    /// A file that cannot be understood is renamed to "<file>.damaged" and the store starts empty.
    explicit Preferences(std::filesystem::path file);

    bool HasKey(std::string_view key) const { return _values.contains(key); }
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string fallback = {}) const;

    void SetInt(const std::string& key, int value) { Set(key, value); }
    void SetFloat(const std::string& key, float value) { Set(key, value); }
    void SetString(const std::string& key, std::string value) { Set(key, std::move(value)); }
    void DeleteKey(const std::string& key);
    void DeleteAll();

private:
    using Value = std::variant<int, float, std::string>;

    template <class T>
    T Get(std::string_view key, T fallback) const;
    void Set(const std::string& key, Value value);
    bool Load();
    void Save() const;

    std::filesystem::path _file;
    std::map<std::string, Value, std::less<>> _values;
};

} // namespace Qel::Platform
