#include "engine/ui/UIInput.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
void Collect(GameObject* go, std::vector<GameObject*>& out) {
    if (!go->activeSelf()) return;
    out.push_back(go);
    for (Transform* ch : go->transform().children()) Collect(ch->gameObject(), out);
}

// Nearest handler from go upwards that takes presses (drag = false) or drags.
IPointerHandler* FindHandler(GameObject* go, bool drag, GameObject** where) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            if (!c->isActiveAndEnabled()) continue;
            auto* h = dynamic_cast<IPointerHandler*>(c.get());
            if (!h) continue;
            if (drag ? h->HandlesDrag() : h->HandlesPress()) {
                *where = t->gameObject();
                return h;
            }
        }
        if (t->gameObject()->GetComponent<Canvas>()) break;
    }
    return nullptr;
}
}  // namespace

std::vector<GameObject*> UIInput::DrawOrder(Scene& scene) {
    std::vector<Canvas*> canvases;
    for (const auto& o : scene.objects()) {
        if (o->destroyPending() || !o->activeInHierarchy()) continue;
        if (auto* c = o->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) {
            // Nested canvases draw as part of their parent canvas.
            bool nested = false;
            for (Transform* p = o->transform().parent(); p; p = p->parent())
                if (p->gameObject()->GetComponent<Canvas>()) nested = true;
            if (!nested) canvases.push_back(c);
        }
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<GameObject*> out;
    for (Canvas* c : canvases) Collect(c->gameObject(), out);
    return out;
}

GameObject* UIInput::Raycast(glm::vec2 pos) const {
    auto order = DrawOrder(scene_);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* go = *it;
        auto* g = go->GetComponent<Graphic>();
        if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
        auto* rt = go->GetComponent<RectTransform>();
        if (rt && rt->worldRect().Contains(pos)) return go;
    }
    return nullptr;
}

void UIInput::PointerDown(glm::vec2 pos, int pointerId) {
    data_ = PointerEventData{pos, glm::vec2(0.f), pos, pointerId};
    dragging_ = false;
    pressed_.Reset();
    dragTarget_.Reset();
    GameObject* hit = Raycast(pos);
    if (!hit) return;
    GameObject* where = nullptr;
    if (IPointerHandler* h = FindHandler(hit, false, &where)) {
        pressed_ = where;
        h->OnPointerDown(data_);
    }
    GameObject* dragWhere = nullptr;
    if (FindHandler(hit, true, &dragWhere)) dragTarget_ = dragWhere;
}

void UIInput::PointerMove(glm::vec2 pos, int pointerId) {
    data_.delta = pos - data_.position;
    data_.position = pos;
    data_.pointerId = pointerId;
    GameObject* target = dragTarget_.Get();
    if (!target) return;
    GameObject* where = nullptr;
    IPointerHandler* h = FindHandler(target, true, &where);
    if (!h) return;
    if (!dragging_) {
        if (glm::length(pos - data_.pressPosition) < dragThreshold) return;
        dragging_ = true;
        h->OnBeginDrag(data_);
    }
    h->OnDrag(data_);
}

void UIInput::PointerUp(glm::vec2 pos, int pointerId) {
    data_.delta = pos - data_.position;
    data_.position = pos;
    data_.pointerId = pointerId;
    if (dragging_) {
        GameObject* where = nullptr;
        if (GameObject* t = dragTarget_.Get())
            if (IPointerHandler* h = FindHandler(t, true, &where)) h->OnEndDrag(data_);
    }
    if (GameObject* p = pressed_.Get()) {
        GameObject* where = nullptr;
        if (IPointerHandler* h = FindHandler(p, false, &where)) {
            h->OnPointerUp(data_);
            // A click needs the release over the same element (and no drag that scrolled away).
            GameObject* hit = Raycast(pos);
            GameObject* hitWhere = nullptr;
            if (hit && FindHandler(hit, false, &hitWhere) == h && (!dragging_ || dragTarget_.Get() != p))
                h->OnPointerClick(data_);
        }
    }
    pressed_.Reset();
    dragTarget_.Reset();
    dragging_ = false;
}

void UIInput::TapElement(const RectTransform& rt) { Tap(rt.worldRect().center()); }

}  // namespace engine
