/*
 * Registers the start-up panel and, on RunGame, asks for it to be shown alone. Show() runs the bar
 * from empty to full over fillingTime, and the end of that fill calls StartingPlayerInit(), which
 * requests the next panels.
 */
#include "game/ui/run/PromoPanelController.h"

#include "engine/Application.h"
#include "game/core/GameManager.h"
#include "game/profile/PlayerStorage.h"
#include "game/ui/framework/UIController.h"
#include "game/ui/framework/UiMotion.h"

namespace game {

void PromoPanelController::Init() { UIController::InterfacePanels.push_back(this); }

void PromoPanelController::Awake() { Init(); }

void PromoPanelController::OnEnable() { GameManager::RunGame.Subscribe(this, &PromoPanelController::ShowPromo); }

void PromoPanelController::OnDisable() { GameManager::RunGame.Unsubscribe(this, &PromoPanelController::ShowPromo); }

// The shared panel list holds a pointer to this object, so it has to be taken out before the
// object goes.
void PromoPanelController::OnDestroy() { UIController::Unregister(this); }

void PromoPanelController::ShowPromo() { UIController::ShowUIPanelAloneAction.Raise(UIPanelType::Promo); }

void PromoPanelController::Show() {
    if (buildVersionText)
        buildVersionText->text = builVersionPrefixString + (application ? application->version : std::string());
    if (panelContainer) panelContainer->SetActive(true);
    if (fillingImage) fillingImage->fillAmount = 0.f;
    // A fill from an earlier Show() is ended first, so that two do not drive the same bar.
    motion::Kill(*this, fillTween_);
    fillTween_ = motion::Fill(*this, fillingImage, 1.f, fillingTime, [this] {
        fillTween_ = 0;
        StartingPlayerInit();
    });
}

void PromoPanelController::Hide() {
    if (panelContainer) panelContainer->SetActive(false);
}

void PromoPanelController::StartingPlayerInit() {
    UIController::ShowUIPanelAloneAction.Raise(UIPanelType::Main);
    // Main is requested first and the offline panel along with it; at zero, or with no storage,
    // Main stays by itself.
    if (playerStorageSO && playerStorageSO->ConcretePlayer().currency.MoneyForAllTime() > 0)
        UIController::ShowUIPanelAlongAction.Raise(UIPanelType::OfflineReward);
}

}  // namespace game
