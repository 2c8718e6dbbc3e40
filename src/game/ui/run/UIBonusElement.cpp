#include "game/ui/run/UIBonusElement.h"

#include "game/audio/SoundEvent.h"
#include "game/audio/SoundType.h"
#include "game/core/GameStorage.h"
#include "game/profile/PlayerStorage.h"
#include "game/services/ADS.h"
#include "game/ui/framework/UIInfoPanelController.h"
#include "game/ui/run/MainPanelController.h"

namespace game {

void UIBonusElement::Awake() {
    if (button) {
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
    MainPanelController::SetBoostsPanelAction.Subscribe(this, &UIBonusElement::SetUserInfoPanel);
    MainPanelController::SetButtonsStatusAction.Subscribe(this, &UIBonusElement::SetButtonsStatus);
}

void UIBonusElement::OnDisable() {
    MainPanelController::SetBoostsPanelAction.Unsubscribe(this, &UIBonusElement::SetUserInfoPanel);
    MainPanelController::SetButtonsStatusAction.Unsubscribe(this, &UIBonusElement::SetButtonsStatus);
}

int UIBonusElement::GetPrice() const {
    if (!playerStorage) return 0;
    const Player& p = playerStorage->ConcretePlayer();
    switch (uIBonusElementType) {
        case UIBonusElementType::SpeedFury:
            return p.GetPriceSpeedFury();
        case UIBonusElementType::TimeFury:
            return p.GetPriceTimeFury();
        case UIBonusElementType::OfflineMoney:
            return playerStorage->GetPriceOfflineMoney();
    }
    return 0;
}

bool UIBonusElement::GetPriceStatus() const {
    return playerStorage && playerStorage->ConcretePlayer().currency.Soft() >= GetPrice();
}

void UIBonusElement::ButtonClick() {
    if (soundEvent) soundEvent->PlaySound(SoundType::BtnUpdateBoosts);
    if (!playerStorage) return;
    if (GetPriceStatus()) {
        playerStorage->ConcretePlayer().currency.MinusCurrency(GetPrice(), CurrencyType::SoftCoin);
        UpgradeScill();
        return;
    }
    if (ADS::ShowRewardedAction.Empty()) return;
    engine::Ref<UIBonusElement> self(this);
    ADS::ShowRewardedAction.Raise(PlacementType::rwd_player_upgrade, [self] {
        if (self) self->UpgradeScill();
    });
}

void UIBonusElement::UpgradeScill() {
    if (!playerStorage) return;
    Player& p = playerStorage->ConcretePlayer();
    switch (uIBonusElementType) {
        case UIBonusElementType::OfflineMoney:
            p.ChangeOfflineMoneyLv();
            break;
        case UIBonusElementType::TimeFury:
            p.ChangeTimeFuryLv();
            break;
        case UIBonusElementType::SpeedFury:
            p.ChangeSpeedFuryLv();
            break;
    }
    // A bought level reaches the store at once.
    playerStorage->SavePlayer();
    UIInfoPanelController::FillUserInfoPanelAction.Raise();
    SetUserInfoPanel();
}

void UIBonusElement::SetUserInfoPanel() {
    if (!playerStorage) return;
    const Player& p = playerStorage->ConcretePlayer();
    switch (uIBonusElementType) {
        case UIBonusElementType::OfflineMoney: {
            if (levelTextContainer) levelTextContainer->SetActive(false);
            const int perMinute =
                (gameStorageSO ? gameStorageSO->GameBaseParameters().MoneyForMin() : 0) + p.OfflineMoneyLv();
            if (levelText) levelText->text = std::to_string(perMinute * 60) + "/H";
            break;
        }
        case UIBonusElementType::SpeedFury:
            if (levelText) levelText->text = std::to_string(p.SpeedFuryLv() + 1);
            break;
        case UIBonusElementType::TimeFury:
            if (levelText) levelText->text = std::to_string(p.TimeFuryLv() + 1);
            break;
    }
    if (costText) costText->text = coinPrefix + std::to_string(GetPrice());
    MainPanelController::SetButtonsStatusAction.Raise();
}

void UIBonusElement::SetButtonsStatus() {
    const bool affordable = GetPriceStatus();
    if (costContainer) costContainer->SetActive(affordable);
    if (revardContainer) revardContainer->SetActive(!affordable);
}

}  // namespace game
