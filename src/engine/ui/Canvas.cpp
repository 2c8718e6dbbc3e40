#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/Camera.h"
#include "engine/Scene.h"

namespace engine {

Rect GameViewport(glm::vec2 screen) {
    if (screen.x <= 0 || screen.y <= 0) return Rect{glm::vec2(0.f), glm::max(screen, glm::vec2(0.f))};
    const float width = std::min(screen.x, screen.y * kWidestPortraitAspect);
    const float left = (screen.x - width) * 0.5f;
    return Rect{glm::vec2(left, 0.f), glm::vec2(left + width, screen.y)};
}

void ApplyScreenSize(Scene& scene, glm::vec2 screen) {
    if (screen.x <= 0 || screen.y <= 0) return;
    const glm::vec2 vp = GameViewport(screen).size();
    for (const auto& o : scene.objects()) {
        if (auto* c = o->GetComponent<Camera>()) c->aspect = vp.x / vp.y;
        if (auto* c = o->GetComponent<Canvas>()) c->screenSize = screen;
    }
}

void ApplySafeArea(Scene& scene, glm::vec4 insets) {
    for (const auto& o : scene.objects())
        if (auto* c = o->GetComponent<Canvas>()) c->safeAreaInsets = insets;
}

namespace {
// The part of each screen inset (top, right, bottom, left; pixels) that reaches past the
// margin between the screen and the game viewport.
glm::vec4 InsetsInViewport(const glm::vec4& insets, glm::vec2 screen, const Rect& vp) {
    const glm::vec4 margin(vp.min.y, screen.x - vp.max.x, screen.y - vp.max.y, vp.min.x);
    return glm::max(insets - margin, glm::vec4(0.f));
}
}  // namespace

void Canvas::Keep() const {
    const Settings now{referenceResolution, screenSize, safeAreaInsets, matchWidthOrHeight,
                       static_cast<int>(scaleMode)};
    static_assert(sizeof(Settings) == 10 * 4, "no padding: the settings are compared as bytes");
    // Bits, not values: a -0 is not taken for a +0, and a NaN matches its own bits. Word by
    // word through copies, which stay in registers, rather than a call.
    std::uint32_t a[10], b[10];
    std::memcpy(a, &now, sizeof a);
    std::memcpy(b, &keptSettings_, sizeof b);
    std::uint32_t differ = 0;
    for (int i = 0; i < 10; ++i) differ |= a[i] ^ b[i];
    if (kept_ && differ == 0) return;
    const Rect vp = viewportRect();
    const glm::vec4 in = InsetsInViewport(safeAreaInsets, screenSize, vp);
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) {
        scale_ = 1.f;
    } else {
        // The safe part of the viewport is what holds the reference.
        const glm::vec2 safe = glm::max(vp.size() - glm::vec2(in.y + in.w, in.x + in.z), vp.size() * 0.5f);
        if (scaleMode == ScaleMode::Expand) {
            scale_ = std::min(safe.x / referenceResolution.x, safe.y / referenceResolution.y);
        } else {
            const float lw = std::log2(safe.x / referenceResolution.x);
            const float lh = std::log2(safe.y / referenceResolution.y);
            scale_ = std::exp2(lw + (lh - lw) * matchWidthOrHeight);
        }
    }
    rect_ = Rect{glm::vec2(0.f), vp.size() / scale_};
    insetsInCanvas_ = in / scale_;
    keptSettings_ = now;
    kept_ = true;
}

float Canvas::scaleFactor() const {
    Keep();
    return scale_;
}

Rect Canvas::canvasRect() const {
    Keep();
    return rect_;
}

glm::vec4 Canvas::safeAreaInsetsInCanvas() const {
    Keep();
    return insetsInCanvas_;
}

glm::vec2 Canvas::ScreenToCanvas(const glm::vec2& px) const {
    const float s = scaleFactor();
    const Rect vp = viewportRect();
    return glm::vec2((px.x - vp.min.x) / s, (vp.max.y - px.y) / s);
}

}  // namespace engine
