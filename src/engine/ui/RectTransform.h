#pragma once
// Layout of a UI element inside its parent's rectangle, in canvas units (y up).
// The rectangle follows the anchors (fractions of the parent), the pivot, the anchored
// position (pivot offset from the anchor reference point) and the size delta.
#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

struct Rect {
    glm::vec2 min{0.f};
    glm::vec2 max{0.f};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(const glm::vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.f};
    glm::vec2 sizeDelta{100.f};
    /// A safe-area container: the element fills its parent less the canvas's safe-area
    /// insets (Canvas::safeAreaInsetsInCanvas), whatever its anchors say. Content anchored to
    /// the screen edges goes under one, so notches and home bars never cover it.
    bool fitSafeArea = false;

    /// The parent's rectangle (the canvas rectangle at the root).
    Rect parentRect() const;
    /// This element's rectangle in canvas units, before scale and rotation.
    Rect rect() const;
    /// The pivot's position in canvas units, with the parents' scale applied.
    glm::vec2 worldPivot() const;
    /// The same, and parentWorldScale() from the same pass over the parents.
    glm::vec2 worldPivot(glm::vec2& parentScale) const;
    /// worldPivot(parentScaleA) of a and worldPivot() of b, with the parents they share laid
    /// out once (the same values as the two passes).
    static void WorldPivots(const RectTransform& a, glm::vec2& pivotA, glm::vec2& parentScaleA, const RectTransform& b,
                            glm::vec2& pivotB);
    /// Moves the element so its pivot lands on p (canvas units).
    void SetWorldPivot(const glm::vec2& p);
    /// Moves the element by delta canvas units (cheaper than SetWorldPivot when the caller
    /// already knows where the pivot is).
    void MoveWorldPivot(const glm::vec2& delta);
    /// The same with the parents' accumulated scale already known (parentWorldScale()).
    void MoveWorldPivot(const glm::vec2& delta, const glm::vec2& parentScale) {
        // Both axes scaled (the rule): one division of the pair, the same quotients.
        if (parentScale.x != 0 && parentScale.y != 0)
            anchoredPosition += delta / parentScale;
        else
            anchoredPosition += glm::vec2(parentScale.x != 0 ? delta.x / parentScale.x : 0.f,
                                          parentScale.y != 0 ? delta.y / parentScale.y : 0.f);
    }
    /// Accumulated scale of the parents (1 at the root).
    glm::vec2 parentWorldScale() const;
    /// Accumulated scale of this element (its own and its parents').
    glm::vec2 worldScale() const;
    /// The drawn rectangle: rect() scaled about the pivot by the accumulated scale.
    Rect worldRect() const;

    /// Convenience: stretch to fill the parent with margins.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    /// Convenience: anchored at a point of the parent (anchor = pivot = a), sized and offset.
    void Place(glm::vec2 anchorAndPivot, glm::vec2 position, glm::vec2 size);

    RectTransform* parentRectTransform() const;
};

}  // namespace engine
