#include "engine/GameObject.h"

#include <algorithm>
#include <vector>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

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
    if (transform_.children().empty()) return;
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
    raw->clock_ = &scene_->time();
    Keep(raw);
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

namespace {
// Fills a kept slot of kind T from c when it is empty and c is one.
template <class T>
void KeepAs(void*& slot, Component* c) {
    if (!slot)
        if (T* t = dynamic_cast<T*>(c)) slot = t;
}
template <class T>
bool Is(void* slot, const Component* c) {
    return slot && static_cast<const Component*>(static_cast<T*>(slot)) == c;
}
}  // namespace

void GameObject::Keep(Component* c) {
    if (!rectTransform_) rectTransform_ = dynamic_cast<RectTransform*>(c);
    if (!canvas_) canvas_ = dynamic_cast<Canvas*>(c);
    KeepAs<MeshRenderer>(kept_[kMeshRenderer], c);
    KeepAs<Animator>(kept_[kAnimator], c);
    KeepAs<ParticleSystem>(kept_[kParticleSystem], c);
    KeepAs<Camera>(kept_[kCamera], c);
    KeepAs<Graphic>(kept_[kGraphic], c);
    KeepAs<Selectable>(kept_[kSelectable], c);
    KeepAs<ScrollRect>(kept_[kScrollRect], c);
}

void GameObject::Forget(Component* c) {
    const bool kept = static_cast<Component*>(rectTransform_) == c || static_cast<Component*>(canvas_) == c ||
                      Is<MeshRenderer>(kept_[kMeshRenderer], c) || Is<Animator>(kept_[kAnimator], c) ||
                      Is<ParticleSystem>(kept_[kParticleSystem], c) || Is<Camera>(kept_[kCamera], c) ||
                      Is<Graphic>(kept_[kGraphic], c) || Is<Selectable>(kept_[kSelectable], c) ||
                      Is<ScrollRect>(kept_[kScrollRect], c);
    if (!kept) return;
    // The next of its kind, if any, takes its place: the same as GetComponent finds.
    rectTransform_ = nullptr;
    canvas_ = nullptr;
    std::fill(std::begin(kept_), std::end(kept_), nullptr);
    for (const auto& o : components_)
        if (o.get() != c) Keep(o.get());
}

void GameObject::RemoveComponent(Component* c) {
    Forget(c);
    components_.erase(std::remove_if(components_.begin(), components_.end(),
                                     [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                      components_.end());
}

}  // namespace engine
