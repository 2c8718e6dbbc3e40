/*
 * Collects the visible children that have a RectTransform, cuts them into rows of up to the set
 * number of columns, and writes their anchors, pivots and positions. Sizes are read from sizeDelta
 * and left alone, so anything else that moves these children is overwritten at the next pass.
 */
#include "game/ui/meta/MetaGridLayout.h"

#include <algorithm>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace game {

void MetaGridLayout::Relayout() {
    auto* self = gameObject()->GetComponent<engine::RectTransform>();
    if (!self) return;
    std::vector<engine::RectTransform*> items;
    for (engine::Transform* ch : transform().children()) {
        engine::GameObject* go = ch->gameObject();
        if (!go->activeSelf() || go->destroyPending()) continue;
        // A nested grid must fit its height first, since that height is read below as part of this
        // row.
        if (auto* nested = go->GetComponent<MetaGridLayout>()) nested->Relayout();
        if (auto* rt = go->GetComponent<engine::RectTransform>()) items.push_back(rt);
    }
    // At least one column, or the row loop would never advance.
    const int cols = std::max(1, columns);
    float y = -paddingTop;
    for (std::size_t row = 0; row * cols < items.size(); ++row) {
        const std::size_t first = row * cols;
        const std::size_t last = std::min(items.size(), first + static_cast<std::size_t>(cols));
        float rowWidth = 0.f;
        float rowHeight = 0.f;
        for (std::size_t i = first; i < last; ++i) {
            rowWidth += items[i]->sizeDelta.x;
            rowHeight = std::max(rowHeight, items[i]->sizeDelta.y);
        }
        rowWidth += spacing.x * static_cast<float>(last - first - 1);
        // Rows are centred; a full-width child (stretched) spans the row.
        float x = -rowWidth * 0.5f;
        for (std::size_t i = first; i < last; ++i) {
            engine::RectTransform* rt = items[i];
            const bool stretched = rt->anchorMin.x != rt->anchorMax.x;
            rt->anchorMin.y = rt->anchorMax.y = 1.f;
            rt->pivot = glm::vec2(stretched ? 0.5f : 0.f, 1.f);
            if (!stretched) {
                rt->anchorMin.x = rt->anchorMax.x = 0.5f;
                rt->anchoredPosition = glm::vec2(x, y);
            } else {
                rt->anchoredPosition = glm::vec2(0.f, y);
            }
            x += rt->sizeDelta.x + spacing.x;
        }
        y -= rowHeight + spacing.y;
    }
    if (fitHeight) {
        // Each row also subtracted a trailing gap, which is taken back here: rows of 100 and 80
        // with a spacing of 24 leave y at -228, giving a height of 204.
        const float height = items.empty() ? 0.f : -y - spacing.y;
        self->sizeDelta.y = self->anchorMin.y == self->anchorMax.y ? height : self->sizeDelta.y;
    }
}

}  // namespace game
