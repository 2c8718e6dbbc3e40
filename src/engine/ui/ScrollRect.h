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
    /// Canvas units one wheel notch moves the content.
    float scrollSensitivity = 160.f;

    bool HandlesPress() const override { return false; }
    bool HandlesDrag() const override { return true; }
    bool HandlesScroll() const override { return true; }
    void OnDrag(const PointerEventData& e) override;
    /// The wheel moves the content as a drag would, a notch up showing what is above.
    void OnScroll(const PointerEventData& e) override;
    /// 0 at the top (or left), 1 at the bottom (or right).
    float normalizedPosition() const;
    void Clamp();

private:
    void MoveBy(glm::vec2 canvasDelta);
};

}  // namespace engine
