#include "engine/ui/Canvas.h"

#include <cmath>

namespace engine {

float Canvas::scaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1.f;
    const glm::vec3 inputs(referenceResolution, matchWidthOrHeight);
    if (inputs == scaleInputs_ && screenSize == scaleScreen_) return scale_;
    const float lw = std::log2(screenSize.x / referenceResolution.x);
    const float lh = std::log2(screenSize.y / referenceResolution.y);
    scale_ = std::exp2(lw + (lh - lw) * matchWidthOrHeight);
    scaleInputs_ = inputs;
    scaleScreen_ = screenSize;
    return scale_;
}

Rect Canvas::canvasRect() const { return Rect{glm::vec2(0.f), screenSize / scaleFactor()}; }

glm::vec2 Canvas::ScreenToCanvas(const glm::vec2& px) const {
    const float s = scaleFactor();
    return glm::vec2(px.x / s, (screenSize.y - px.y) / s);
}

}  // namespace engine
