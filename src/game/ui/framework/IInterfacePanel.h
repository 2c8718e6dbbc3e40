#pragma once
#include "game/ui/framework/UIPanelType.h"

namespace game {

/// A full-screen panel of the switcher. The component stays enabled for the whole scene and
/// shows or hides a child content object; showing a shown panel refreshes it.
class IInterfacePanel {
public:
    virtual ~IInterfacePanel() = default;
    virtual game::UIPanelType UIPanelType() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    /// Registers the panel with the switcher (appends it to UIController::InterfacePanels).
    virtual void Init() = 0;
};

}  // namespace game
