#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"

namespace engine {

namespace {
constexpr glm::vec2 kDefaultCanvas{1080.f, 1920.f};

// The layout of one element, from its parent's rectangle.
Rect LocalRect(const RectTransform& rt, const Rect& pr, const Canvas* root) {
    if (const Canvas* c = rt.gameObject()->canvas()) return c->canvasRect();
    if (rt.fitSafeArea) {
        if (!root) return pr;
        const glm::vec4 in = root->safeAreaInsetsInCanvas();  // top, right, bottom, left
        return Rect{pr.min + glm::vec2(in.w, in.z),
                    glm::max(pr.min + glm::vec2(in.w, in.z), pr.max - glm::vec2(in.y, in.x))};
    }
    const glm::vec2 ps = pr.size();
    const glm::vec2 aMin = pr.min + rt.anchorMin * ps;
    const glm::vec2 aMax = pr.min + rt.anchorMax * ps;
    const glm::vec2 size = (aMax - aMin) + rt.sizeDelta;
    const glm::vec2 pivotPos = aMin + (aMax - aMin) * rt.pivot + rt.anchoredPosition;
    Rect r;
    r.min = pivotPos - size * rt.pivot;
    r.max = r.min + size;
    return r;
}

struct Placed {
    Rect rect;              // unscaled, canvas units
    glm::vec2 pivot;        // world pivot, parents' scale applied
    glm::vec2 scale;        // accumulated scale including the element's own
    glm::vec2 parentScale;  // the same without it
};

// One pass from the root down: O(depth) instead of recomputing every parent per level.
Placed Layout(const RectTransform& leaf) {
    const RectTransform* chain[64];
    int n = 0;
    for (const RectTransform* r = &leaf; r && n < 64; r = r->parentRectTransform()) chain[n++] = r;
    const Canvas* canvas = n > 0 ? chain[n - 1]->gameObject()->canvas() : nullptr;
    Rect rect{glm::vec2(0.f), kDefaultCanvas};
    glm::vec2 pivot(0.f), scale(1.f), parentScale(1.f);
    glm::vec2 parentLocal(0.f);  // the parent's pivot inside its own rect
    for (int i = n - 1; i >= 0; --i) {
        const RectTransform& rt = *chain[i];
        const Rect r = LocalRect(rt, rect, canvas);
        const glm::vec2 local = r.min + r.size() * rt.pivot;
        pivot = i == n - 1 ? local : pivot + (local - parentLocal) * scale;
        const glm::vec3& s = rt.transform().localScale;
        parentScale = scale;
        scale = scale * glm::vec2(s.x, s.y);
        rect = r;
        parentLocal = local;
    }
    return Placed{rect, pivot, scale, parentScale};
}
}  // namespace

RectTransform* RectTransform::parentRectTransform() const {
    Transform* p = transform().parent();
    return p ? p->gameObject()->rectTransform() : nullptr;
}

Rect RectTransform::parentRect() const {
    if (RectTransform* p = parentRectTransform()) return p->rect();
    return Rect{glm::vec2(0.f), kDefaultCanvas};
}

Rect RectTransform::rect() const {
    // A root canvas is its canvas rectangle: the pass would find just that.
    if (!parentRectTransform())
        if (const Canvas* c = gameObject()->canvas()) return c->canvasRect();
    return Layout(*this).rect;
}

glm::vec2 RectTransform::worldScale() const { return Layout(*this).scale; }

glm::vec2 RectTransform::worldPivot() const { return Layout(*this).pivot; }

glm::vec2 RectTransform::worldPivot(glm::vec2& parentScale) const {
    const Placed p = Layout(*this);
    parentScale = p.parentScale;
    return p.pivot;
}

void RectTransform::SetWorldPivot(const glm::vec2& target) { MoveWorldPivot(target - worldPivot()); }

void RectTransform::MoveWorldPivot(const glm::vec2& d) { MoveWorldPivot(d, parentWorldScale()); }

glm::vec2 RectTransform::parentWorldScale() const {
    RectTransform* p = parentRectTransform();
    return p ? p->worldScale() : glm::vec2(1.f);
}

Rect RectTransform::worldRect() const {
    const Placed p = Layout(*this);
    const glm::vec2 size = p.rect.size() * p.scale;
    Rect r;
    r.min = p.pivot - size * pivot;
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
