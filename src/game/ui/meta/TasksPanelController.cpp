/*
 * Builds one card for each of four task kinds at Awake and refreshes them whenever the panel is
 * shown. Registration in the shared panel list happens in Awake and is undone in OnDestroy, so the
 * list does not keep a pointer to a dead panel.
 */
#include "game/ui/meta/TasksPanelController.h"

#include "engine/PrefabRegistry.h"
#include "engine/Scene.h"
#include "game/audio/SoundEvent.h"
#include "game/profile/TaskType.h"
#include "game/ui/framework/UIController.h"
#include "game/ui/meta/MetaUi.h"
#include "game/ui/meta/TaskViewer.h"

namespace game {

void TasksPanelController::Init() { UIController::InterfacePanels.push_back(this); }

void TasksPanelController::OnDestroy() { UIController::Unregister(this); }

void TasksPanelController::Awake() {
    Init();
    const TaskType kinds[] = {TaskType::Collect, TaskType::Destroy, TaskType::GetHero, TaskType::ViewingAds};
    for (TaskType kind : kinds) {
        engine::GameObject* card =
            scene().prefabs().Instantiate(taskCardPrefab, tasksContainer ? &tasksContainer->transform() : nullptr);
        // A template that fails to build, or has no TaskViewer, costs just its own card; the other
        // kinds still get theirs.
        if (!card) continue;
        if (auto* viewer = card->GetComponent<TaskViewer>()) {
            taskViewers.emplace_back(viewer);
            viewer->StartingInit(kind);
        }
    }
    metaui::Wire(closeButton, [this] {
        if (soundEventSO) soundEventSO->ButtonsClickSound();
        UIController::ShowUIPanelAloneAction.Raise(game::UIPanelType::Main);
    });
}

void TasksPanelController::Show() {
    // Returns the list to its starting position, so an earlier scroll does not carry over.
    if (tasksContainer) tasksContainer->anchoredPosition = glm::vec2(0.f);
    metaui::SetActive(panelContainer, true);
    for (auto& viewer : taskViewers)
        if (viewer) viewer->Show();
}

void TasksPanelController::Hide() { metaui::SetActive(panelContainer, false); }

}  // namespace game
