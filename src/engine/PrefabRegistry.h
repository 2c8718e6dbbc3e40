#pragma once
// Templates by name: each is a factory that builds an object tree under a parent.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

class PrefabRegistry {
public:
    using Factory = std::function<GameObject*(Scene&, Transform* parent)>;
    /// Puts a parked instance back into the state its factory leaves a new one in (handles
    /// between its own components, anything Awake sets up); the registry then activates it.
    using Reset = std::function<void(GameObject&)>;

    explicit PrefabRegistry(Scene& scene) : scene_(scene) {}
    /// Registers (or replaces) the template called name.
    void Register(const std::string& name, Factory factory);
    /// Registers a template whose instances can be released and reused; its root object
    /// must carry the template's name and have no children.
    void Register(const std::string& name, Factory factory, Reset reset);
    bool Has(const std::string& name) const { return factories_.count(name) != 0; }
    /// Builds one instance under parent; null when no template has that name. A spare made
    /// ahead (KeepSpares) is handed out first, as a new one comes: last in the scene's objects,
    /// under parent, at its origin, switched on (through the template's reset, if it has one).
    GameObject* Instantiate(const std::string& name, Transform* parent = nullptr);
    /// Keeps count instances of the template made ahead and parked for Instantiate, so a frame
    /// that needs one more than ever before builds nothing then. Made now and made again at
    /// every Release (a level build); a replaced template's spares are not handed out.
    /// They are made under parent (as the ones they stand for are), then taken off it; a
    /// template whose instances have children keeps none.
    void KeepSpares(const std::string& name, std::size_t count, Transform* parent = nullptr);
    /// Spares of this template waiting.
    std::size_t spares(const std::string& name) const;
    std::vector<std::string> Names() const;

    /// An instance of a reusable template: a released one brought back through its reset
    /// (last in the scene's objects, under parent, active, as a new one comes), else a new one.
    GameObject* Acquire(const std::string& name, Transform* parent = nullptr);
    /// Parks instances of reusable templates for Acquire (Scene::Park, one pass for the
    /// batch); others are destroyed. Handles to them read empty either way.
    void Release(const std::vector<GameObject*>& gos);
    /// Released instances waiting under this template's name.
    std::size_t pooled(const std::string& name) const;

private:
    struct Template {
        Factory factory;
        Reset reset;
        std::vector<GameObject*> pool;  // parked in the scene, newest last
        std::size_t keepSpares = 0;
        Ref<GameObject> spareParent;
        std::vector<GameObject*> spares;  // parked, never handed out yet; taken from the back
    };
    // Tops every template's spares up to its count.
    void MakeSpares();
    Scene& scene_;
    std::map<std::string, Template, std::less<>> factories_;
    std::vector<GameObject*> parking_;
};

}  // namespace engine
