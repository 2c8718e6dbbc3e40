#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

/// Clicks on release inside itself, when interactable. Every such tap, acted on or not, also
/// reaches onTap, apart from the action: there a screen shows why a locked or waiting button
/// does nothing.
class Button : public Selectable {
public:
    UIEvent<> onClick;
    UIEvent<> onTap;
    void OnPointerClick(const PointerEventData&) override {
        if (!isActiveAndEnabled()) return;
        onTap.Invoke();
        if (IsInteractable()) onClick.Invoke();
    }
};

}  // namespace engine
