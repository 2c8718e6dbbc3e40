#pragma once
// Lays out the active children of its object in rows from the top, left to right, and fits
// its own height to them; hidden children leave no gap. Nested grids are laid out first.
#include <glm/glm.hpp>

#include "engine/Component.h"

namespace game {

class MetaGridLayout : public engine::Component {
public:
    int columns = 3;
    glm::vec2 spacing{24.f, 24.f};
    float paddingTop = 0.f;
    /// Resize this object's height to the rows (anchored at the top of its parent).
    bool fitHeight = true;

    void LateUpdate() override { Relayout(); }
    /// Places the children now.
    void Relayout();
};

}  // namespace game
