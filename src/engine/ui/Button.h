#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

/// Clicks on release inside itself, when interactable.
class Button : public Selectable {
public:
    UIEvent<> onClick;
    void OnPointerClick(const PointerEventData&) override {
        if (IsInteractable()) onClick.Invoke();
    }
};

}  // namespace engine
