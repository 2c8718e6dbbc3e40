#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"

namespace engine {

RectTransform* RectTransform::parentRectTransform() const {
    Transform* p = transform().parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
    if (RectTransform* p = parentRectTransform()) return p->rect();
    return Rect{glm::vec2(0.f), glm::vec2(1080.f, 1920.f)};
}

Rect RectTransform::rect() const {
    if (auto* c = gameObject()->GetComponent<Canvas>()) return c->canvasRect();
    const Rect pr = parentRect();
    const glm::vec2 ps = pr.size();
    const glm::vec2 aMin = pr.min + anchorMin * ps;
    const glm::vec2 aMax = pr.min + anchorMax * ps;
    const glm::vec2 size = (aMax - aMin) + sizeDelta;
    const glm::vec2 ref = aMin + (aMax - aMin) * pivot;
    const glm::vec2 pivotPos = ref + anchoredPosition;
    Rect r;
    r.min = pivotPos - size * pivot;
    r.max = r.min + size;
    return r;
}

glm::vec2 RectTransform::worldScale() const {
    const glm::vec2 own(transform().localScale.x, transform().localScale.y);
    if (RectTransform* p = parentRectTransform()) return p->worldScale() * own;
    return own;
}

glm::vec2 RectTransform::worldPivot() const {
    const Rect r = rect();
    const glm::vec2 local = r.min + r.size() * pivot;
    RectTransform* p = parentRectTransform();
    if (!p) return local;
    const Rect pr = p->rect();
    const glm::vec2 pPivotLocal = pr.min + pr.size() * p->pivot;
    return p->worldPivot() + (local - pPivotLocal) * p->worldScale();
}

void RectTransform::SetWorldPivot(const glm::vec2& target) {
    const glm::vec2 now = worldPivot();
    glm::vec2 s(1.f);
    if (RectTransform* p = parentRectTransform()) s = p->worldScale();
    anchoredPosition += glm::vec2(s.x != 0 ? (target.x - now.x) / s.x : 0.f, s.y != 0 ? (target.y - now.y) / s.y : 0.f);
}

Rect RectTransform::worldRect() const {
    const glm::vec2 wp = worldPivot();
    const glm::vec2 size = rect().size() * worldScale();
    Rect r;
    r.min = wp - size * pivot;
    r.max = r.min + size;
    // A negative scale mirrors; keep min below max.
    return Rect{glm::min(r.min, r.max), glm::max(r.min, r.max)};
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = glm::vec2(0.f);
    anchorMax = glm::vec2(1.f);
    pivot = glm::vec2(0.5f);
    sizeDelta = glm::vec2(-(left + right), -(bottom + top));
    anchoredPosition = glm::vec2((left - right) * 0.5f, (bottom - top) * 0.5f);
}

void RectTransform::Place(glm::vec2 a, glm::vec2 position, glm::vec2 size) {
    anchorMin = anchorMax = pivot = a;
    anchoredPosition = position;
    sizeDelta = size;
}

}  // namespace engine
