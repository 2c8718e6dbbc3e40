#pragma once
// A named node of the scene: one Transform, any number of components.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Ref.h"
#include "engine/Transform.h"

namespace engine {

class Component;
class Scene;
class RectTransform;
class Canvas;
class MeshRenderer;
class Animator;
class ParticleSystem;
class Camera;
class Graphic;
class Selectable;
class ScrollRect;

class GameObject : public Object {
public:
    GameObject(Scene* scene, std::string name);
    ~GameObject() override;

    std::string name;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    /// Activates or deactivates this object; children follow through activeInHierarchy.
    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// True once Destroy was asked for; the object still exists until the frame ends.
    bool destroyPending() const { return destroyPending_; }

    /// Adds a component; on an active object runs Awake then OnEnable at once.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// Depth-first over this object and its descendants.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// The object's RectTransform / Canvas, kept at attach time so layout walks need no casts
    /// (each is GetComponent<T>()).
    RectTransform* rectTransform() const { return rectTransform_; }
    Canvas* canvas() const { return canvas_; }
    /// What the renderer and the canvases' draw order look for on every object each frame,
    /// kept the same way.
    MeshRenderer* meshRenderer() const { return static_cast<MeshRenderer*>(kept_[kMeshRenderer]); }
    Animator* animator() const { return static_cast<Animator*>(kept_[kAnimator]); }
    ParticleSystem* particleSystem() const { return static_cast<ParticleSystem*>(kept_[kParticleSystem]); }
    Camera* camera() const { return static_cast<Camera*>(kept_[kCamera]); }
    Graphic* graphic() const { return static_cast<Graphic*>(kept_[kGraphic]); }
    Selectable* selectable() const { return static_cast<Selectable*>(kept_[kSelectable]); }
    ScrollRect* scrollRect() const { return static_cast<ScrollRect*>(kept_[kScrollRect]); }

private:
    friend class Transform;
    friend class Scene;
    friend class Component;
    void Attach(std::unique_ptr<Component> c);
    // Runs OnEnable/OnDisable on the subtree after an activity change.
    void PropagateActivity(bool wasActive);
    // Recomputes the cached activeInHierarchy of this subtree from the activeSelf flags.
    void RefreshActive();
    void RemoveComponent(Component* c);

    Scene* scene_;
    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool parked_ = false;       // out of the scene's list, kept for reuse (Scene::Park)
    std::size_t parkSlot_ = 0;  // its place among the parked objects
    std::vector<std::unique_ptr<Component>> components_;
    RectTransform* rectTransform_ = nullptr;
    Canvas* canvas_ = nullptr;
    enum Kept { kMeshRenderer, kAnimator, kParticleSystem, kCamera, kGraphic, kSelectable, kScrollRect, kKeptKinds };
    // Each the kind's first component (as the kind's own type, held untyped so that this
    // header needs none of theirs).
    void* kept_[kKeptKinds] = {};
    void Keep(Component* c);
    void Forget(Component* c);
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* ch : transform_.children())
        if (auto* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* ch : transform_.children()) {
        auto sub = ch->gameObject()->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

}  // namespace engine
