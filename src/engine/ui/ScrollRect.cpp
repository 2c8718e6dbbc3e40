#include "engine/ui/ScrollRect.h"

#include <algorithm>

namespace engine {

void ScrollRect::OnDrag(const PointerEventData& e) { MoveBy(e.delta); }

void ScrollRect::OnScroll(const PointerEventData& e) {
    // A notch up or left shows what is above or to the left: the content moves down or right.
    glm::vec2 d = glm::vec2(e.scrollDelta.x, -e.scrollDelta.y) * scrollSensitivity;
    // A wheel without a sideways axis still scrolls a sideways list.
    if (!vertical && horizontal && d.x == 0.f) d.x = -d.y;
    MoveBy(d);
}

void ScrollRect::MoveBy(glm::vec2 d) {
    if (!content) return;
    const glm::vec2 s = content->worldScale();
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    content->anchoredPosition += glm::vec2(s.x != 0 ? d.x / s.x : 0.f, s.y != 0 ? d.y / s.y : 0.f);
    Clamp();
}

void ScrollRect::Clamp() {
    if (!content) return;
    auto* self = gameObject()->GetComponent<RectTransform>();
    if (!self) return;
    const Rect view = self->rect();
    // Both rectangles are in canvas units, unscaled.
    const Rect c = content->rect();
    glm::vec2 shift(0.f);
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        const float vmin = view.min[axis];
        const float vmax = view.max[axis];
        const float cmin = c.min[axis], cmax = c.max[axis];
        if (cmax - cmin <= vmax - vmin) {
            // Content smaller than the view: keep its top (or left) edge at the view's.
            shift[axis] = axis == 1 ? vmax - cmax : vmin - cmin;
        } else if (cmin > vmin) {
            shift[axis] = vmin - cmin;
        } else if (cmax < vmax) {
            shift[axis] = vmax - cmax;
        }
    }
    content->anchoredPosition += shift;
}

float ScrollRect::normalizedPosition() const {
    if (!content) return 0.f;
    auto* self = gameObject()->GetComponent<RectTransform>();
    if (!self) return 0.f;
    const Rect view = self->rect();
    const Rect c = content->rect();
    if (vertical) {
        const float range = c.size().y - view.size().y;
        return range > 0 ? std::clamp((c.max.y - view.max.y) / range, 0.f, 1.f) : 0.f;
    }
    const float range = c.size().x - view.size().x;
    return range > 0 ? std::clamp((view.min.x - c.min.x) / range, 0.f, 1.f) : 0.f;
}

}  // namespace engine
