#pragma once
#include "engine/Component.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

/// Base of interactive widgets: interactable flag and pressed state for the look.
class Selectable : public Component, public IPointerHandler {
public:
    bool interactable = true;
    bool pressed() const { return pressed_; }
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

    void OnPointerDown(const PointerEventData&) override { pressed_ = IsInteractable(); }
    void OnPointerUp(const PointerEventData&) override { pressed_ = false; }
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace engine
