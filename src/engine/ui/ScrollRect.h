#pragma once
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

/// Drags its content inside its own rectangle (the viewport), clamped at the edges.
class ScrollRect : public Component, public IPointerHandler {
public:
    RectTransform* content = nullptr;
    bool horizontal = false;
    bool vertical = true;

    bool HandlesPress() const override { return false; }
    bool HandlesDrag() const override { return true; }
    void OnDrag(const PointerEventData& e) override;
    /// 0 at the top (or left), 1 at the bottom (or right).
    float normalizedPosition() const;
    void Clamp();
};

}  // namespace engine
