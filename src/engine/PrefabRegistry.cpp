#include "engine/PrefabRegistry.h"

namespace engine {

void PrefabRegistry::Register(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }

GameObject* PrefabRegistry::Instantiate(const std::string& name, Transform* parent) const {
    auto it = factories_.find(name);
    if (it == factories_.end()) return nullptr;
    return it->second(scene_, parent);
}

std::vector<std::string> PrefabRegistry::Names() const {
    std::vector<std::string> out;
    for (const auto& [n, f] : factories_) out.push_back(n);
    return out;
}

}  // namespace engine
