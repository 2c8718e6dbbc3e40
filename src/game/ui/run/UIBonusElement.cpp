/*
 * Applies upgrade levels by one of two routes, a purchase or a rewarded video, and keeps a card's
 * texts and badges in step with the player's data. While enabled, the card listens to two shared
 * events: one refills its texts, the other re-evaluates its badges. Both upgrade routes end in
 * Refresh, which saves, notifies the info panel and refills the card. Refilling raises the badge
 * event in turn, so the other listening cards re-check their prices too.
 */
#include "game/ui/run/UIBonusElement.h"

#include "game/audio/SoundEvent.h"
#include "game/audio/SoundType.h"
#include "game/core/GameStorage.h"
#include "game/profile/BonusUpgrade.h"
#include "game/profile/PlayerStorage.h"
#include "game/services/ADS.h"
#include "game/ui/framework/UIInfoPanelController.h"
#include "game/ui/run/MainPanelController.h"

namespace game {

void UIBonusElement::Awake() {
    if (button) {
        // Cleared first so that one press runs ButtonClick once, whatever listeners the button
        // already had.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { ButtonClick(); });
    }
    if (!headerText) return;
    switch (uIBonusElementType) {
        case UIBonusElementType::SpeedFury:
            headerText->text = speedFuryText;
            break;
        case UIBonusElementType::TimeFury:
            headerText->text = timeFuryText;
            break;
        case UIBonusElementType::OfflineMoney:
            headerText->text = coinsOfflineText;
            break;
    }
}

void UIBonusElement::OnEnable() {
    // Each Subscribe needs its match in OnDisable, since the events outlive the card and would go
    // on calling it.
    MainPanelController::SetBoostsPanelAction.Subscribe(this, &UIBonusElement::SetUserInfoPanel);
    MainPanelController::SetButtonsStatusAction.Subscribe(this, &UIBonusElement::SetButtonsStatus);
}

void UIBonusElement::OnDisable() {
    MainPanelController::SetBoostsPanelAction.Unsubscribe(this, &UIBonusElement::SetUserInfoPanel);
    MainPanelController::SetButtonsStatusAction.Unsubscribe(this, &UIBonusElement::SetButtonsStatus);
}

int UIBonusElement::GetPrice() const {
    return playerStorage ? BonusUpgrade::GetPrice(uIBonusElementType, *playerStorage) : 0;
}

bool UIBonusElement::GetPriceStatus() const {
    return playerStorage && BonusUpgrade::GetPriceStatus(uIBonusElementType, *playerStorage);
}

void UIBonusElement::ButtonClick() {
    if (soundEvent) soundEvent->PlaySound(SoundType::BtnUpdateBoosts);
    if (!playerStorage) return;
    if (BonusUpgrade::TryBuy(uIBonusElementType, *playerStorage)) {
        Refresh();
        return;
    }
    // With no listener, nothing could run the reward callback, so the press ends here.
    if (ADS::ShowRewardedAction.Empty()) return;
    // The reward may arrive long after this call, so the callback tests a Ref instead of trusting
    // a bare this.
    engine::Ref<UIBonusElement> self(this);
    ADS::ShowRewardedAction.Raise(PlacementType::rwd_player_upgrade, [self] {
        if (self) self->UpgradeScill();
    });
}

void UIBonusElement::UpgradeScill() {
    if (!playerStorage) return;
    BonusUpgrade::UpgradeScill(uIBonusElementType, *playerStorage);
    Refresh();
}

// Uses playerStorage unchecked: both callers have already returned when it is null.
void UIBonusElement::Refresh() {
    // A bought level reaches the store at once.
    playerStorage->SavePlayer();
    UIInfoPanelController::FillUserInfoPanelAction.Raise();
    SetUserInfoPanel();
}

void UIBonusElement::SetUserInfoPanel() {
    if (!playerStorage) return;
    if (uIBonusElementType == UIBonusElementType::OfflineMoney && levelTextContainer)
        levelTextContainer->SetActive(false);
    if (levelText) levelText->text = BonusUpgrade::LevelText(uIBonusElementType, *playerStorage);
    if (costText) costText->text = BonusUpgrade::CostText(uIBonusElementType, *playerStorage, coinPrefix);
    // Raised for every listening card because a purchase here can put another card's price out of
    // reach.
    MainPanelController::SetButtonsStatusAction.Raise();
}

void UIBonusElement::LateUpdate() {
    if (GetPriceStatus() != shownAffordable_) SetButtonsStatus();
}

void UIBonusElement::SetButtonsStatus() {
    const bool affordable = GetPriceStatus();
    // Stored before the container checks, so a card without containers does not repeat the update
    // every frame.
    shownAffordable_ = affordable;
    if (costContainer) costContainer->SetActive(affordable);
    if (revardContainer) revardContainer->SetActive(!affordable);
}

}  // namespace game
