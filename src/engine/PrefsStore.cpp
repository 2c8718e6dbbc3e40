#include "engine/PrefsStore.h"

namespace engine {

std::string MemoryPrefsStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

}  // namespace engine
