/*
 * Routes show requests, raised as process-wide events, to the panels in the shared static list.
 * The component answers only between OnEnable and OnDisable, which pair the same two
 * subscriptions. Registration order matters, because a request shows the first panel of its type.
 */
#include "game/ui/framework/UIController.h"

#include <algorithm>

namespace game {

void UIController::OnEnable() {
    ShowUIPanelAloneAction.Subscribe(this, &UIController::ShowPanelAlone);
    ShowUIPanelAlongAction.Subscribe(this, &UIController::ShowPanelAlong);
}

void UIController::OnDisable() {
    ShowUIPanelAloneAction.Unsubscribe(this, &UIController::ShowPanelAlone);
    ShowUIPanelAlongAction.Unsubscribe(this, &UIController::ShowPanelAlong);
}

void UIController::ShowPanelAlone(game::UIPanelType type) {
    // A copy: a panel's Show may register or drop panels.
    const std::vector<IInterfacePanel*> panels = InterfacePanels;
    // Leaves the loop right after Show, so only the first match is shown even if two panels share
    // a type.
    for (IInterfacePanel* p : panels) {
        if (p->UIPanelType() == type) {
            p->Show();
            break;
        }
    }
    for (IInterfacePanel* p : panels)
        if (p->UIPanelType() != type &&
            std::find(InterfacePanels.begin(), InterfacePanels.end(), p) != InterfacePanels.end())
            p->Hide();
}

void UIController::ShowPanelAlong(game::UIPanelType type) {
    const std::vector<IInterfacePanel*> panels = InterfacePanels;
    for (IInterfacePanel* p : panels) {
        if (p->UIPanelType() == type) {
            p->Show();
            return;
        }
    }
}

void UIController::Unregister(const IInterfacePanel* panel) {
    // A panel that is not in the list is ignored. Erasing keeps the order of the rest, so
    // first-match lookups stay stable.
    auto it = std::find(InterfacePanels.begin(), InterfacePanels.end(), panel);
    if (it != InterfacePanels.end()) InterfacePanels.erase(it);
}

}  // namespace game
