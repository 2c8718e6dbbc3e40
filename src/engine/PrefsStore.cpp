/*
 * Finds a key that overwrites no other text, and reads the in-memory store.
 */
#include "engine/PrefsStore.h"

namespace engine {

std::string PrefsStore::FreeKey(const std::string& base, const std::string& text) const {
    std::string key = base;
    // With a and a-2 holding other texts, the result is a-3 if absent.
    for (int n = 2; HasKey(key) && GetString(key) != text; ++n) key = base + "-" + std::to_string(n);
    return key;
}

std::string MemoryPrefsStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

}  // namespace engine
