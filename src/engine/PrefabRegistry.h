#pragma once
// Templates by name: each is a factory that builds an object tree under a parent.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Scene;
class Transform;

class PrefabRegistry {
public:
    using Factory = std::function<GameObject*(Scene&, Transform* parent)>;

    explicit PrefabRegistry(Scene& scene) : scene_(scene) {}
    /// Registers (or replaces) the template called name.
    void Register(const std::string& name, Factory factory);
    bool Has(const std::string& name) const { return factories_.count(name) != 0; }
    /// Builds one instance under parent; null when no template has that name.
    GameObject* Instantiate(const std::string& name, Transform* parent = nullptr) const;
    std::vector<std::string> Names() const;

private:
    Scene& scene_;
    std::map<std::string, Factory> factories_;
};

}  // namespace engine
