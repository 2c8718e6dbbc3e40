#pragma once
#include <glm/glm.hpp>

namespace engine {

struct PointerEventData {
    glm::vec2 position{0.f};  // canvas units
    glm::vec2 delta{0.f};     // since the previous pointer event
    glm::vec2 pressPosition{0.f};
    int pointerId = 0;
    glm::vec2 scrollDelta{0.f};  // wheel notches, positive up and left (as GLFW reports them)
};

/// Implemented by components that want pointer events on their object.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    /// Release inside the element that was pressed.
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    virtual void OnScroll(const PointerEventData&) {}
    /// Whether this handler takes the given kind; dispatch bubbles past ones that do not.
    virtual bool HandlesPress() const { return true; }
    virtual bool HandlesDrag() const { return false; }
    virtual bool HandlesScroll() const { return false; }
};

}  // namespace engine
