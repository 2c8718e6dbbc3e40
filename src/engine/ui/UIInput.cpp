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

enum class Kind { Press, Drag, Scroll };

bool Takes(const IPointerHandler& h, Kind kind) {
    switch (kind) {
        case Kind::Press:
            return h.HandlesPress();
        case Kind::Drag:
            return h.HandlesDrag();
        case Kind::Scroll:
            return h.HandlesScroll();
    }
    return false;
}

// Nearest handler from go upwards that takes this kind of event.
IPointerHandler* FindHandler(GameObject* go, Kind kind, GameObject** where) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            if (!c->isActiveAndEnabled()) continue;
            auto* h = dynamic_cast<IPointerHandler*>(c.get());
            if (!h) continue;
            if (Takes(*h, kind)) {
                *where = t->gameObject();
                return h;
            }
        }
        if (t->gameObject()->canvas()) break;
    }
    return nullptr;
}
}  // namespace

std::vector<GameObject*> UIInput::DrawOrder(Scene& scene) {
    std::vector<GameObject*> out;
    DrawOrder(scene, out);
    return out;
}

void UIInput::DrawOrder(Scene& scene, std::vector<GameObject*>& out) {
    // The root canvases first go at the front of out (so a renderer that keeps out between
    // frames allocates nothing), in sorting order, stable; their elements follow.
    out.clear();
    for (const auto& o : scene.objects()) {
        if (o->destroyPending() || !o->activeInHierarchy()) continue;
        if (auto* c = o->canvas(); c && c->isActiveAndEnabled()) {
            // Nested canvases draw as part of their parent canvas.
            bool nested = false;
            for (Transform* p = o->transform().parent(); p; p = p->parent())
                if (p->gameObject()->canvas()) nested = true;
            if (!nested) out.push_back(o.get());
        }
    }
    const std::size_t roots = out.size();
    for (std::size_t i = 1; i < roots; ++i)
        for (std::size_t j = i; j > 0 && out[j]->canvas()->sortingOrder < out[j - 1]->canvas()->sortingOrder; --j)
            std::swap(out[j], out[j - 1]);
    for (std::size_t i = 0; i < roots; ++i) Collect(out[i], out);
    out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(roots));
}

GameObject* UIInput::Raycast(glm::vec2 pos) const {
    // The lists keep their room between presses, so a tap allocates nothing.
    DrawOrder(scene_, order_);
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        GameObject* go = *it;
        auto* g = go->graphic();
        if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
        auto* rt = go->rectTransform();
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
    if (IPointerHandler* h = FindHandler(hit, Kind::Press, &where)) {
        p->pressed = where;
        h->OnPointerDown(p->data);
    }
    GameObject* dragWhere = nullptr;
    // The handler may have pressed another pointer meanwhile; find this one again.
    p = FindPress(pointerId);
    if (p && FindHandler(hit, Kind::Drag, &dragWhere)) p->dragTarget = dragWhere;
}

void UIInput::PointerMove(glm::vec2 pos, int pointerId) {
    Press* p = FindPress(pointerId);
    if (!p) return;
    p->data.delta = pos - p->data.position;
    p->data.position = pos;
    GameObject* target = p->dragTarget.Get();
    if (!target) return;
    GameObject* where = nullptr;
    IPointerHandler* h = FindHandler(target, Kind::Drag, &where);
    if (!h) return;
    if (!p->dragging) {
        if (glm::length(pos - p->data.pressPosition) < dragThreshold) return;
        p->dragging = true;
        // The finger moved on: a card it started on (in a scrolled list) lets go of its press
        // now, so it neither looks held nor clicks at the release.
        if (GameObject* pressed = p->pressed.Get(); pressed && pressed != target) {
            GameObject* pressWhere = nullptr;
            if (IPointerHandler* ph = FindHandler(pressed, Kind::Press, &pressWhere)) ph->OnPointerUp(p->data);
            p = FindPress(pointerId);
            if (!p) return;
            p->pressed.Reset();
        }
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
            if (IPointerHandler* h = FindHandler(t, Kind::Drag, &where)) h->OnEndDrag(p.data);
    }
    if (GameObject* pressed = p.pressed.Get()) {
        GameObject* where = nullptr;
        if (IPointerHandler* h = FindHandler(pressed, Kind::Press, &where)) {
            h->OnPointerUp(p.data);
            // A click needs the release over the same element and no drag on the way.
            GameObject* hit = Raycast(pos);
            GameObject* hitWhere = nullptr;
            if (!p.dragging && hit && FindHandler(hit, Kind::Press, &hitWhere) == h) h->OnPointerClick(p.data);
        }
    }
}

void UIInput::Scroll(glm::vec2 pos, glm::vec2 notches) {
    GameObject* where = nullptr;
    IPointerHandler* h = FindHandler(Raycast(pos), Kind::Scroll, &where);
    if (!h) return;
    PointerEventData e{pos, glm::vec2(0.f), pos, 0};
    e.scrollDelta = notches;
    h->OnScroll(e);
}

void UIInput::TapElement(const RectTransform& rt) { Tap(rt.worldRect().center()); }

}  // namespace engine
