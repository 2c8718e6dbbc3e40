#include "engine/GameObject.h"

#include <algorithm>
#include <vector>

#include "engine/Component.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

GameObject::GameObject(Scene* scene, std::string n) : name(std::move(n)), scene_(scene), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::RefreshActive() {
    const Transform* p = transform_.parent();
    activeInHierarchy_ = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    for (Transform* ch : transform_.children()) ch->gameObject()->RefreshActive();
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    const bool was = activeInHierarchy_;
    activeSelf_ = active;
    // Caches first, so callbacks below see the whole subtree's new state.
    RefreshActive();
    PropagateActivity(was);
}

void GameObject::PropagateActivity(bool wasActive) {
    const bool now = activeInHierarchy_;
    if (now == wasActive) return;
    // Children first are not visited for an already-inactive branch below.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (now) {
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_ && !c->enableCalled_ && activeInHierarchy()) {
                c->enableCalled_ = true;
                scene_->JoinPhases(c);
                c->OnEnable();
            }
        } else {
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                scene_->LeavePhases(c);
                c->OnDisable();
            }
            // Only one that ever started a routine can own one (a search of every routine else).
            if (c->startedRoutine_) scene_->StopRoutinesOf(c);
        }
    }
    // The children as they were, since callbacks may reparent them: copied onto one stack
    // shared by the nested calls (each works above where it began), which keeps its room,
    // so switching an object on or off allocates nothing.
    static thread_local std::vector<Transform*> kids;
    const std::size_t from = kids.size();
    kids.insert(kids.end(), transform_.children().begin(), transform_.children().end());
    const std::size_t to = kids.size();
    for (std::size_t i = from; i < to; ++i) {
        GameObject* g = kids[i]->gameObject();
        if (g->activeSelf_) g->PropagateActivity(wasActive);
    }
    kids.resize(from);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    if (!rectTransform_) rectTransform_ = dynamic_cast<RectTransform*>(raw);
    if (!canvas_) canvas_ = dynamic_cast<Canvas*>(raw);
    if (!graphic_) graphic_ = dynamic_cast<Graphic*>(raw);
    components_.push_back(std::move(c));
    scene_->RegisterComponent(raw);
    if (activeInHierarchy()) {
        raw->awoken_ = true;
        raw->Awake();
        if (raw->enabled_ && !raw->enableCalled_ && raw->isActiveAndEnabled()) {
            raw->enableCalled_ = true;
            scene_->JoinPhases(raw);
            raw->OnEnable();
        }
    }
}

void GameObject::RemoveComponent(Component* c) {
    if (static_cast<Component*>(rectTransform_) == c) rectTransform_ = nullptr;
    if (static_cast<Component*>(canvas_) == c) canvas_ = nullptr;
    if (static_cast<Component*>(graphic_) == c) graphic_ = nullptr;
    components_.erase(std::remove_if(components_.begin(), components_.end(),
                                     [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                      components_.end());
}

}  // namespace engine
