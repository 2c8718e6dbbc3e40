#pragma once
// The tasks panel: one card per task kind, refreshed whenever the panel opens.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/framework/IInterfacePanel.h"
#include "game/ui/framework/UIPanelType.h"

namespace game {

class SoundEvent;
class TaskViewer;

class TasksPanelController : public engine::Component, public IInterfacePanel {
public:
    game::UIPanelType uiPanelType = game::UIPanelType::Tasks;
    engine::Ref<engine::GameObject> panelContainer;
    SoundEvent* soundEventSO = nullptr;
    std::string taskCardPrefab;  // template name; the template carries a TaskViewer
    engine::Ref<engine::RectTransform> tasksContainer;
    std::vector<engine::Ref<TaskViewer>> taskViewers;
    engine::Ref<engine::ScrollRect> taskScroll;
    engine::Ref<engine::Button> closeButton;

    game::UIPanelType UIPanelType() const override { return uiPanelType; }
    void Show() override;
    void Hide() override;
    void Init() override;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
