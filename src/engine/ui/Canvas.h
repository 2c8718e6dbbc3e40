#pragma once
// Root of a UI tree. The game is laid out for portrait screens from 3:4 to 20:9 (and taller):
// it draws in the game viewport, the whole screen when it is portrait enough, else a centred
// portrait rectangle of the widest supported shape (the presenting form fills the sides).
// The canvas rectangle is that viewport at a scale that keeps the whole reference resolution
// (portrait 1080 x 1920) on its safe area: one side matches the reference, the other is as
// long or longer ("expand"), so layouts anchored to the edges and the centre never crowd.
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Camera;
class Scene;

/// The widest shape (width / height) the game is laid out for; wider screens are pillarboxed.
inline constexpr float kWidestPortraitAspect = 3.f / 4.f;

/// The part of a screen of this size (pixels) the game draws in: the whole screen up to the
/// widest portrait shape, else a centred rectangle of that shape over the full height.
/// Pixels with the origin at the top-left; the rectangle is centred, so it reads the same
/// from the bottom-left (GL viewports).
Rect GameViewport(glm::vec2 screenSize);

/// The presenting form's part of a frame, for every camera and canvas of the scene: cameras
/// take the aspect of the game viewport, canvases the screen size.
void ApplyScreenSize(Scene& scene, glm::vec2 screenSize);
/// The screen's safe-area insets (top, right, bottom, left; pixels) for every canvas of the
/// scene, the ones made later in the frame's life (a video's overlay) included on the next call.
void ApplySafeArea(Scene& scene, glm::vec4 insets);

class Canvas : public Component {
public:
    enum class ScaleMode {
        Expand,              // the reference fits whole; the canvas grows along the longer side
        MatchWidthOrHeight,  // blend of width and height match by matchWidthOrHeight
    };
    glm::vec2 referenceResolution{1080.f, 1920.f};
    ScaleMode scaleMode = ScaleMode::Expand;
    float matchWidthOrHeight = 0.5f;  // MatchWidthOrHeight only: 0 width, 1 height (log blend)
    int sortingOrder = 0;
    /// Screen size in pixels, set by the presenting form (headless keeps the reference).
    glm::vec2 screenSize{1080.f, 1920.f};
    /// Safe-area insets in screen pixels as top, right, bottom, left (notches, home bar),
    /// set by the presenting form; desktop leaves them 0. Edge-anchored content goes under
    /// a RectTransform with fitSafeArea set.
    glm::vec4 safeAreaInsets{0.f};
    /// The camera a camera-space canvas is drawn with (empty: screen overlay).
    Ref<Camera> worldCamera;

    /// The game viewport of this screen, in screen pixels (GameViewport(screenSize)).
    Rect viewportRect() const { return GameViewport(screenSize); }
    /// Canvas units -> viewport pixels; the safe area of the viewport holds the reference.
    float scaleFactor() const;
    /// The canvas rectangle in canvas units: (0,0) to viewport size / scaleFactor.
    Rect canvasRect() const;
    /// The safe-area insets in canvas units from the canvas edges (top, right, bottom, left):
    /// the part of each screen inset that reaches into the viewport.
    glm::vec4 safeAreaInsetsInCanvas() const;
    /// Screen pixels (y down, whole screen) -> canvas units (y up, origin at the viewport's
    /// bottom-left); points beside the viewport land off the canvas.
    glm::vec2 ScreenToCanvas(const glm::vec2& screenPx) const;

private:
    // Layout asks for the scale, the rectangle and the safe area many times a frame (every
    // flying icon's start); they change only with the settings above, compared bit for bit.
    struct Settings {
        glm::vec2 referenceResolution;
        glm::vec2 screenSize;
        glm::vec4 safeAreaInsets;
        float matchWidthOrHeight;
        int scaleMode;
    };
    void Keep() const;
    mutable bool kept_ = false;
    mutable Settings keptSettings_{};
    mutable float scale_ = 1.f;
    mutable Rect rect_;
    mutable glm::vec4 insetsInCanvas_{0.f};
};

}  // namespace engine
