/*
 * Keeps typed values in a map that mirrors one JSON file. The constructor loads it once; after
 * that reads use the map alone, and each real change writes the whole file again through Save.
 */
#include "platform/services/preferences.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "base/files.h"

namespace Qel::Platform {

Preferences::Preferences(std::filesystem::path file) : _file(std::move(file)) {
    if (std::filesystem::exists(_file) && !Load()) {
        // Load may have stored some entries before it met one it refuses.
        _values.clear();
        std::error_code ignored;
        // Moved aside so that the next Save does not overwrite it; the error code keeps a failed
        // rename from throwing.
        std::filesystem::rename(_file, _file.string() + ".damaged", ignored);
    }
}

template <class T>
T Preferences::Get(std::string_view key, T fallback) const {
    const auto found = _values.find(key);
    // The type must match exactly: a stored int 3 read by GetFloat gives the fallback.
    const T* value = found == _values.end() ? nullptr : std::get_if<T>(&found->second);
    return value != nullptr ? *value : fallback;
}

int Preferences::GetInt(std::string_view key, int fallback) const {
    return Get(key, fallback);
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    return Get(key, fallback);
}

std::string Preferences::GetString(std::string_view key, std::string fallback) const {
    return Get(key, std::move(fallback));
}

void Preferences::Set(const std::string& key, Value value) {
    const auto found = _values.find(key);
    // An equal value costs no write. Variants of different types differ, so int 1 replaces float
    // 1.
    if (found == _values.end() || found->second != value) {
        _values.insert_or_assign(key, std::move(value));
        Save();
    }
}

void Preferences::DeleteKey(const std::string& key) {
    if (_values.erase(key) > 0) {
        Save();
    }
}

void Preferences::DeleteAll() {
    _values.clear();
    Save();
}

bool Preferences::Load() {
    // With exceptions off, bad JSON yields a discarded value, which is no object.
    const auto document = nlohmann::json::parse(std::ifstream(_file), nullptr, false);
    if (!document.is_object()) {
        return false;
    }
    for (const auto& [key, value] : document.items()) {
        if (value.is_number_integer()) {
            _values[key] = value.get<int>();
        } else if (value.is_number_float()) {
            _values[key] = value.get<float>();
        } else if (value.is_string()) {
            _values[key] = value.get<std::string>();
        } else if (!value.is_null()) { // JSON stores a float that is not finite as null
            return false;
        }
    }
    return true;
}

void Preferences::Save() const {
    if (_file.empty()) {
        return;
    }
    auto document = nlohmann::json::object();
    for (const auto& entry : _values) {
        std::visit([&](const auto& value) { document[entry.first] = value; }, entry.second);
    }
    // Invalid UTF-8 is replaced, where the default handler would throw.
    Files::WriteAtomically(_file, document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
}

} // namespace Qel::Platform
