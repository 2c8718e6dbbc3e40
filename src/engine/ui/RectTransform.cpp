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
    glm::vec2 local;        // the pivot inside its own rect
};

// The root (canvas) first; null past 64 levels or for an element with no parents.
int Chain(const RectTransform& leaf, const RectTransform* (&chain)[64]) {
    int n = 0;
    for (const RectTransform* r = &leaf; r && n < 64; r = r->parentRectTransform()) chain[n++] = r;
    return n;
}

// One step of a pass: the element placed under its parent's placement.
void Step(const RectTransform& rt, Placed& p, const Canvas* canvas, bool root) {
    const Rect r = LocalRect(rt, p.rect, canvas);
    const glm::vec2 local = r.min + r.size() * rt.pivot;
    p.pivot = root ? local : p.pivot + (local - p.local) * p.scale;
    const glm::vec3& s = rt.transform().localScale;
    p.parentScale = p.scale;
    p.scale = p.scale * glm::vec2(s.x, s.y);
    p.rect = r;
    p.local = local;
}

constexpr Placed kUnplaced{Rect{glm::vec2(0.f), kDefaultCanvas}, glm::vec2(0.f), glm::vec2(1.f), glm::vec2(1.f),
                           glm::vec2(0.f)};

// One pass from the root down: O(depth) instead of recomputing every parent per level.
Placed Layout(const RectTransform& leaf) {
    const RectTransform* chain[64];
    const int n = Chain(leaf, chain);
    const Canvas* canvas = n > 0 ? chain[n - 1]->gameObject()->canvas() : nullptr;
    Placed p = kUnplaced;
    for (int i = n - 1; i >= 0; --i) Step(*chain[i], p, canvas, i == n - 1);
    return p;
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

void RectTransform::WorldPivots(const RectTransform& a, glm::vec2& pivotA, glm::vec2& parentScaleA,
                                const RectTransform& b, glm::vec2& pivotB) {
    const RectTransform* ca[64];
    const RectTransform* cb[64];
    const int na = Chain(a, ca);
    const int nb = Chain(b, cb);
    // The parents both have are placed once; each pass then goes on from there.
    int shared = 0;
    while (shared < na && shared < nb && ca[na - 1 - shared] == cb[nb - 1 - shared]) ++shared;
    const Canvas* canvas = na > 0 ? ca[na - 1]->gameObject()->canvas() : nullptr;
    const Canvas* canvasB = nb > 0 ? cb[nb - 1]->gameObject()->canvas() : nullptr;
    Placed p = kUnplaced;
    for (int i = na - 1; i >= na - shared; --i) Step(*ca[i], p, canvas, i == na - 1);
    Placed q = shared > 0 ? p : kUnplaced;
    for (int i = na - 1 - shared; i >= 0; --i) Step(*ca[i], p, canvas, i == na - 1);
    for (int i = nb - 1 - shared; i >= 0; --i) Step(*cb[i], q, canvasB, i == nb - 1);
    pivotA = p.pivot;
    parentScaleA = p.parentScale;
    pivotB = q.pivot;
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
