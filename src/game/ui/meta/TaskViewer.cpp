/*
 * Draws one task card from the profile's task of the card's kind and pays its reward when claimed.
 * StartingInit has to come first, since both later steps look the task up by the kind it stores. A
 * click on the claim button runs GetReward, which pays, has the profile move on to a new task,
 * saves, and calls Show to redraw the card.
 */
#include "game/ui/meta/TaskViewer.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "game/audio/SoundEvent.h"
#include "game/core/GameStorage.h"
#include "game/profile/PlayerStorage.h"
#include "game/profile/SkinStorage.h"
#include "game/ui/framework/UIInfoPanelController.h"
#include "game/ui/meta/MetaUi.h"
#include "tween/Tweens.h"

namespace game {

void TaskViewer::StartingInit(game::TaskType taskType) {
    viewerTaskType = taskType;
    metaui::Wire(getRewardButton, [this] {
        if (soundEventSO) soundEventSO->ButtonsClickSound();
        GetReward();
    });
}

// False also when there is no task or no game storage, so after a true result GetReward can use
// both pointers without further checks.
bool TaskViewer::IsComplete() const {
    return concreteTask && gameStorageSO &&
           concreteTask->taskProgress >= concreteTask->CountToComplete(gameStorageSO->GameBaseParameters());
}

void TaskViewer::Show() {
    if (!playerStorageSO || !gameStorageSO) return;
    concreteTask = playerStorageSO->GetConcreteTask(viewerTaskType);
    if (!concreteTask) {
        gameObject()->SetActive(false);
        return;
    }
    // Every hero owned: this task can never complete, so its card goes away for good.
    if (viewerTaskType == TaskType::GetHero && concreteTask->heroType == HeroType::None) {
        gameObject()->SetActive(false);
        return;
    }
    // An earlier Show may have hidden the card, so it is switched back on.
    gameObject()->SetActive(true);
    const GameBaseParameters& params = gameStorageSO->GameBaseParameters();
    const int target = concreteTask->CountToComplete(params);
    const int reward = concreteTask->CalculateReward(params);
    // Level 0 shows as "#1". Widening before the addition keeps the highest int from overflowing.
    const std::string n = std::to_string(static_cast<std::int64_t>(concreteTask->taskLevel) + 1);
    const std::string t = std::to_string(target);
    switch (viewerTaskType) {
        case TaskType::Collect:
            metaui::SetText(cardSubject, collectCardString + " #" + n);
            metaui::SetText(taskSubject, collectPrefixString + t + collectSufixString);
            break;
        case TaskType::Destroy:
            metaui::SetText(cardSubject, destroyCardString + " #" + n);
            metaui::SetText(taskSubject, destroyPrefixString + t + destroySufixString);
            break;
        case TaskType::GetHero: {
            std::string name;
            // No skin storage, an unknown hero and an empty name all end in the same fallback
            // text.
            if (skinStorageSO)
                if (const Hero* hero = skinStorageSO->GetHeroByType(concreteTask->heroType)) name = hero->heroName;
            if (name.empty()) name = "NoNaMe";
            metaui::SetText(cardSubject, heroCardString + " #" + n);
            metaui::SetText(taskSubject, heroPrefixString + name);
            break;
        }
        case TaskType::ViewingAds:
            metaui::SetText(cardSubject, adsCardString + " #" + n);
            metaui::SetText(taskSubject, adsPrefixString + t + adsSufixString);
            break;
        default:
            break;
    }
    // Progress can pass the target: 12 of 10 shows "10 / 10" and a full bar. A target of 0 gives a
    // full bar too, instead of a division by zero.
    const int shown = std::min(concreteTask->taskProgress, target);
    const float fill = target > 0 ? static_cast<float>(shown) / static_cast<float>(target) : 1.f;
    if (progressFillBar) tween::FillAmount(*progressFillBar, fill, params.TimeToInteractUI());
    metaui::SetText(progressText, std::to_string(shown) + " / " + t);
    metaui::SetText(taskReward, coinPrefix + std::to_string(reward));

    // Must stay the same test as in IsComplete, or the button could be enabled while GetReward
    // refuses to pay.
    const bool complete = concreteTask->taskProgress >= target;
    metaui::SetInteractable(getRewardButton, complete);
    metaui::SetSprite(backgroundImage, complete ? canGetSprite : normalSprite);
    metaui::SetSprite(containerImage, complete ? canGetContainerSprite : normalContainerSprite);
    metaui::SetActive(compliteCheck, complete);
}

void TaskViewer::GetReward() {
    if (!playerStorageSO || !gameStorageSO) return;
    concreteTask = playerStorageSO->GetConcreteTask(viewerTaskType);
    // The button is only interactable when complete; a stale press must not pay twice.
    if (!IsComplete()) return;
    // Worked out before GetNewTask, which is handed the task itself; afterwards the sum could
    // belong to the next task.
    const int reward = concreteTask->CalculateReward(gameStorageSO->GameBaseParameters());
    playerStorageSO->ConcretePlayer().currency.AddCurrency(reward, CurrencyType::SoftCoin);
    playerStorageSO->GetNewTask(*concreteTask);
    UIInfoPanelController::FillUserInfoPanelAction.Raise();
    glm::vec3 from(0.f);
    if (taskReward)
        if (auto* rt = taskReward->gameObject()->GetComponent<engine::RectTransform>())
            from = glm::vec3(rt->worldPivot(), 0.f);
    UIInfoPanelController::ShowMoneyAnimationAction.Raise(from);
    // Saved after both the payment and the change of task, so the stored profile holds the two
    // together.
    playerStorageSO->SavePlayer();
    Show();
}

}  // namespace game
