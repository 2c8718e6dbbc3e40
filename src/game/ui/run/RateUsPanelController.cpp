/*
 * Shows three buttons that share one listener shape, each carrying its own RateUsResultType. A
 * press passes the answer to PlayerStorage, plays the click and hides the panel; only Rate also
 * opens the store link.
 */
#include "game/ui/run/RateUsPanelController.h"

#include "engine/Application.h"
#include "game/audio/SoundEvent.h"
#include "game/profile/PlayerStorage.h"
#include "game/profile/RateUsResultType.h"
#include "game/ui/framework/UIController.h"

namespace game {

void RateUsPanelController::Init() { UIController::InterfacePanels.push_back(this); }

void RateUsPanelController::Awake() {
    Init();
    auto wire = [this](const engine::Ref<engine::Button>& b, RateUsResultType result) {
        if (!b) return;
        b->onClick.RemoveAllListeners();
        // The result is captured by value, since the listener runs long after wire() has returned.
        // With no application set, Rate is still passed on and the panel still closes, but no page
        // opens.
        b->onClick.AddListener([this, result] {
            if (playerStorageSO) playerStorageSO->TryRateUS(result);
            if (soundEventSO) soundEventSO->ButtonsClickSound();
            if (result == RateUsResultType::Rate && application) application->OpenURL(StoreLink());
            Hide();
        });
    };
    wire(goodButton, RateUsResultType::Rate);
    wire(notGoodButton, RateUsResultType::NoRate);
    wire(closeButton, RateUsResultType::Close);
}

void RateUsPanelController::OnDestroy() { UIController::Unregister(this); }

void RateUsPanelController::Show() {
    if (panelContainer) panelContainer->SetActive(true);
}

void RateUsPanelController::Hide() {
    if (panelContainer) panelContainer->SetActive(false);
}

}  // namespace game
