#pragma once
// Pointer dispatch over every canvas of a scene: the topmost active raycast target under
// the pointer receives the event, which bubbles up the hierarchy to the nearest handler.
// Draw order (and so "topmost") is canvas sortingOrder, then depth-first hierarchy order,
// later siblings above earlier ones.
#include <glm/glm.hpp>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Scene;
class GameObject;
class Canvas;
class RectTransform;

class UIInput {
public:
    explicit UIInput(Scene& scene) : scene_(scene) {}

    /// Pointer positions are in canvas units of the first (lowest-order) canvas. Each
    /// pointer id (a finger) has a press of its own: moves and ups go to that finger's press.
    void PointerDown(glm::vec2 pos, int pointerId = 0);
    void PointerMove(glm::vec2 pos, int pointerId = 0);
    void PointerUp(glm::vec2 pos, int pointerId = 0);
    /// Down then up at the same place: a tap.
    void Tap(glm::vec2 pos) {
        PointerDown(pos);
        PointerUp(pos);
    }
    /// A mouse wheel turned by notches (positive up and left) over pos; the list under it scrolls.
    void Scroll(glm::vec2 pos, glm::vec2 notches);
    /// Taps the centre of an element, as a finger would (fails silently if covered).
    void TapElement(const RectTransform& rt);

    /// The topmost raycast target under pos, or null.
    GameObject* Raycast(glm::vec2 pos) const;
    /// Every drawn element in draw order (bottom first); the renderer uses the same order.
    static std::vector<GameObject*> DrawOrder(Scene& scene);
    /// Canvas units moved before a press becomes a drag; a press that became one never clicks.
    float dragThreshold = 12.f;

private:
    // One press per finger that is down.
    struct Press {
        Ref<GameObject> pressed;     // object whose handler got the down
        Ref<GameObject> dragTarget;  // object whose handler takes the drag
        bool dragging = false;
        PointerEventData data;
    };
    Press* FindPress(int pointerId);
    static void DrawOrder(Scene& scene, std::vector<GameObject*>& out, std::vector<Canvas*>& canvases);

    Scene& scene_;
    std::vector<Press> presses_;
    mutable std::vector<GameObject*> order_;  // Raycast's, kept for their room
    mutable std::vector<Canvas*> canvases_;
};

}  // namespace engine
