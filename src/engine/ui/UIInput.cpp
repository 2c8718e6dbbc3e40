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

UIInput::Press* UIInput::FindPress(int pointerId) {
    for (Press& p : presses_)
        if (p.data.pointerId == pointerId) return &p;
    return nullptr;
}

void UIInput::PointerDown(glm::vec2 pos, int pointerId) {
    // A finger that is already down (a lost up) starts over.
    Press* p = FindPress(pointerId);
    if (!p) p = &presses_.emplace_back();
    *p = Press{};
    p->data = PointerEventData{pos, glm::vec2(0.f), pos, pointerId};
    GameObject* hit = Raycast(pos);
    if (!hit) return;
    GameObject* where = nullptr;
    if (IPointerHandler* h = FindHandler(hit, false, &where)) {
        p->pressed = where;
        h->OnPointerDown(p->data);
    }
    GameObject* dragWhere = nullptr;
    // The handler may have pressed another pointer meanwhile; find this one again.
    p = FindPress(pointerId);
    if (p && FindHandler(hit, true, &dragWhere)) p->dragTarget = dragWhere;
}

void UIInput::PointerMove(glm::vec2 pos, int pointerId) {
    Press* p = FindPress(pointerId);
    if (!p) return;
    p->data.delta = pos - p->data.position;
    p->data.position = pos;
    GameObject* target = p->dragTarget.Get();
    if (!target) return;
    GameObject* where = nullptr;
    IPointerHandler* h = FindHandler(target, true, &where);
    if (!h) return;
    if (!p->dragging) {
        if (glm::length(pos - p->data.pressPosition) < dragThreshold) return;
        p->dragging = true;
        h->OnBeginDrag(p->data);
    }
    h->OnDrag(p->data);
}

void UIInput::PointerUp(glm::vec2 pos, int pointerId) {
    Press* found = FindPress(pointerId);
    if (!found) return;
    // Handlers may press or release other pointers: work on a copy taken off the list.
    Press p = *found;
    presses_.erase(presses_.begin() + (found - presses_.data()));
    p.data.delta = pos - p.data.position;
    p.data.position = pos;
    if (p.dragging) {
        GameObject* where = nullptr;
        if (GameObject* t = p.dragTarget.Get())
            if (IPointerHandler* h = FindHandler(t, true, &where)) h->OnEndDrag(p.data);
    }
    if (GameObject* pressed = p.pressed.Get()) {
        GameObject* where = nullptr;
        if (IPointerHandler* h = FindHandler(pressed, false, &where)) {
            h->OnPointerUp(p.data);
            // A click needs the release over the same element (and no drag that scrolled away).
            GameObject* hit = Raycast(pos);
            GameObject* hitWhere = nullptr;
            if (hit && FindHandler(hit, false, &hitWhere) == h && (!p.dragging || p.dragTarget.Get() != pressed))
                h->OnPointerClick(p.data);
        }
    }
}

void UIInput::TapElement(const RectTransform& rt) { Tap(rt.worldRect().center()); }

}  // namespace engine
