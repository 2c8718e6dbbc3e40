#pragma once
// JSON helpers. ordered_json keeps keys in insertion order, which the save format relies on.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/AssetError.h"
#include "engine/JsonFwd.h"

namespace engine {

/// Deepest nesting of arrays and objects a stored text may have. The texts we store need a
/// handful of levels; anything deeper is not ours, and the printers recurse.
inline constexpr int kMaxStoredJsonDepth = 64;

/// Parses a stored text no deeper than maxDepth. Throws std::runtime_error saying what is
/// wrong ("not JSON (...)" or "nested deeper than N levels").
sorted_json ParseStoredJson(std::string_view text, int maxDepth = kMaxStoredJsonDepth);

/// Reads and parses a JSON file; throws AssetError naming the file on any failure.
json ReadJsonFile(const std::filesystem::path& path);

/// Field `key` of object `j` as T; throws AssetError "file: where.key: problem".
template <class T>
T Field(const json& j, const std::string& key, const std::string& where) {
    if (!j.is_object()) throw AssetError(where + ": expected an object");
    auto it = j.find(key);
    if (it == j.end()) throw AssetError(where + "." + key + ": missing");
    try {
        return it->template get<T>();
    } catch (const std::exception&) {
        throw AssetError(where + "." + key + ": wrong type (" + std::string(it->type_name()) + ")");
    }
}

/// Like Field but returns fallback when the key is absent (a present key of a wrong type still throws).
template <class T>
T FieldOr(const json& j, const std::string& key, const std::string& where, T fallback) {
    if (!j.is_object() || !j.contains(key)) return fallback;
    return Field<T>(j, key, where);
}

}  // namespace engine
