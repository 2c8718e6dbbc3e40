/*
 * Hands out scene objects built by named factories, reusing parked ones where it can. Each
 * template holds two separate stocks: spares made ahead, which Instantiate takes, and a pool of
 * released instances, which Acquire takes. Release tops up the spares before it fills the pool,
 * and both park their batch through the shared parking_ list.
 */
#include "engine/PrefabRegistry.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

void PrefabRegistry::Register(const std::string& name, Factory factory) { Register(name, std::move(factory), nullptr); }

void PrefabRegistry::Register(const std::string& name, Factory factory, Reset reset) {
    // Replacing a template keeps its keepSpares and spareParent, so the next MakeSpares refills
    // the emptied stock from the new factory.
    Template& t = factories_[name];
    t.factory = std::move(factory);
    t.reset = std::move(reset);
    // Instances of a replaced template are not handed out again.
    t.pool.clear();
    t.spares.clear();
}

GameObject* PrefabRegistry::Instantiate(const std::string& name, Transform* parent) {
    auto it = factories_.find(name);
    if (it == factories_.end()) return nullptr;
    Template& t = it->second;
    if (t.spares.empty()) return t.factory(scene_, parent);
    GameObject* go = t.spares.back();
    t.spares.pop_back();
    scene_.Unpark(go, parent);
    // Runs after Unpark has set the parent and cleared the transform, but before activation, so
    // enabling sees the restored state.
    if (t.reset) t.reset(*go);
    go->SetActive(true);
    return go;
}

void PrefabRegistry::KeepSpares(const std::string& name, std::size_t count, Transform* parent) {
    auto it = factories_.find(name);
    if (it == factories_.end()) return;
    it->second.keepSpares = count;
    it->second.spareParent = parent ? parent->gameObject() : nullptr;
    MakeSpares();
}

std::size_t PrefabRegistry::spares(const std::string& name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? 0 : it->second.spares.size();
}

void PrefabRegistry::MakeSpares() {
    parking_.clear();
    for (auto& [name, t] : factories_) {
        GameObject* parent = t.spareParent.Get();
        // With a count of 3 and 1 spare left, two are built. A null from the factory ends the
        // round but keeps the count, so a later call tries again.
        for (std::size_t made = t.spares.size(); made < t.keepSpares; ++made) {
            GameObject* go = t.factory(scene_, parent ? &parent->transform() : nullptr);
            if (!go) break;
            if (!go->transform().children().empty()) {
                scene_.Destroy(go);
                // A zero count stops later calls from building and destroying another one.
                t.keepSpares = 0;
                break;
            }
            t.spares.push_back(go);
            parking_.push_back(go);
        }
    }
    scene_.Park(parking_);
}

std::vector<std::string> PrefabRegistry::Names() const {
    std::vector<std::string> out;
    for (const auto& [n, t] : factories_) out.push_back(n);
    return out;
}

GameObject* PrefabRegistry::Acquire(const std::string& name, Transform* parent) {
    auto it = factories_.find(name);
    if (it == factories_.end()) return nullptr;
    Template& t = it->second;
    if (!t.reset || t.pool.empty()) return t.factory(scene_, parent);
    GameObject* go = t.pool.back();
    t.pool.pop_back();
    scene_.Unpark(go, parent);
    t.reset(*go);
    go->SetActive(true);
    return go;
}

void PrefabRegistry::Release(const std::vector<GameObject*>& gos) {
    // Must come before the list is filled: MakeSpares clears and parks through the same parking_.
    MakeSpares();
    parking_.clear();
    auto it = factories_.end();
    for (GameObject* go : gos) {
        if (!go || !go->IsAlive() || go->destroyPending()) continue;
        // A level's list holds long runs of one template.
        if (it == factories_.end() || it->first != go->name) it = factories_.find(go->name);
        // Children are tested here because Park asserts there are none; without a reset, Acquire
        // would never take the object back.
        if (it != factories_.end() && it->second.reset && go->transform().children().empty()) {
            it->second.pool.push_back(go);
            parking_.push_back(go);
        } else {
            scene_.Destroy(go);
        }
    }
    scene_.Park(parking_);
}

std::size_t PrefabRegistry::pooled(const std::string& name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? 0 : it->second.pool.size();
}

}  // namespace engine
