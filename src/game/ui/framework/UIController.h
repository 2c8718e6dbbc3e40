#pragma once
// The panel switcher: panels register themselves in one process-wide list and anyone asks
// for a panel by type, alone (every other panel is hidden) or along (nothing else changes).
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "game/ui/framework/IInterfacePanel.h"

namespace game {

class UIController : public engine::Component {
public:
    /// Every registered panel, in registration order; never shrinks while panels live.
    static inline std::vector<IInterfacePanel*> InterfacePanels;
    static inline engine::Event<game::UIPanelType> ShowUIPanelAloneAction;
    static inline engine::Event<game::UIPanelType> ShowUIPanelAlongAction;

    void OnEnable() override;
    void OnDisable() override;

    /// Shows the first panel of the type, then hides every panel of another type.
    void ShowPanelAlone(game::UIPanelType type);
    /// Shows the first panel of the type; nothing else changes.
    void ShowPanelAlong(game::UIPanelType type);

    /// Drops a panel that is being destroyed, so the list never holds a dangling panel.
    static void Unregister(const IInterfacePanel* panel);
};

}  // namespace game
