#pragma once
// Root of a UI tree. The canvas rectangle is the screen at a scale that matches the
// reference resolution (portrait 1080 x 1920) in width or height by matchWidthOrHeight.
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Camera;

class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1080.f, 1920.f};
    float matchWidthOrHeight = 0.5f;  // 0 matches width, 1 height (log blend between)
    int sortingOrder = 0;
    /// Screen size in pixels, set by the presenting form (headless keeps the reference).
    glm::vec2 screenSize{1080.f, 1920.f};
    /// The camera a camera-space canvas is drawn with (empty: screen overlay).
    Ref<Camera> worldCamera;

    float scaleFactor() const;
    /// The canvas rectangle in canvas units: (0,0) to screenSize / scaleFactor.
    Rect canvasRect() const;
    glm::vec2 ScreenToCanvas(const glm::vec2& screenPx) const;  // screen y down -> canvas y up

private:
    // Layout asks for the scale many times a frame; it only changes with its inputs.
    mutable glm::vec3 scaleInputs_{-1.f};
    mutable glm::vec2 scaleScreen_{-1.f};
    mutable float scale_ = 1.f;
};

}  // namespace engine
