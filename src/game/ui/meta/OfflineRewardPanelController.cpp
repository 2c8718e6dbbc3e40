/*
 * Shows the offline earnings and pays them in the same call, using the coin total and last session
 * time kept in the player profile. Show fills the labels first and pays second, because paying
 * resets both values. Without a profile the panel still opens, but its labels stay unchanged and
 * nothing is paid.
 */
#include "game/ui/meta/OfflineRewardPanelController.h"

#include <glm/glm.hpp>

#include "game/audio/SoundEvent.h"
#include "game/profile/PlayerStorage.h"
#include "game/ui/framework/UIController.h"
#include "game/ui/framework/UIInfoPanelController.h"
#include "game/ui/meta/MetaUi.h"

namespace game {

std::int64_t OfflineRewardPanelController::Now() const {
    return playerStorage ? playerStorage->Now() : JsonDateTime::UtcNowTicks();
}

std::string OfflineRewardPanelController::FormatElapsed(std::int64_t elapsedTicks, const std::string& moreThanDay) {
    // A clock set back shows no time rather than a negative one.
    const std::int64_t seconds = elapsedTicks > 0 ? elapsedTicks / JsonDateTime::TicksPerSecond : 0;
    if (seconds >= 24 * 3600) return moreThanDay;
    const std::int64_t h = seconds / 3600;
    // Whole hours are dropped by the remainder: 7503 seconds gives 2 hours, 125 % 60 = 5 minutes
    // and 3 seconds.
    const std::int64_t m = (seconds / 60) % 60;
    const std::int64_t s = seconds % 60;
    return std::to_string(h) + "h " + std::to_string(m) + "m " + std::to_string(s) + "s";
}

void OfflineRewardPanelController::Init() { UIController::InterfacePanels.push_back(this); }

void OfflineRewardPanelController::OnDestroy() { UIController::Unregister(this); }

void OfflineRewardPanelController::Awake() {
    Init();
    auto close = [this] {
        if (soundEventSO) soundEventSO->PlaySound(SoundType::ButtonClick);
        Hide();
    };
    metaui::Wire(getRewardButton, close);
    metaui::Wire(closeButton, close);
}

void OfflineRewardPanelController::Show() {
    metaui::SetActive(panelContainer, true);
    // Must run before GetOfflineBonus, or the labels would show zero coins and no time away.
    FiillData();
    GetOfflineBonus();
}

void OfflineRewardPanelController::Hide() { metaui::SetActive(panelContainer, false); }

void OfflineRewardPanelController::FiillData() {
    if (!playerStorage) return;
    Player& player = playerStorage->ConcretePlayer();
    metaui::SetText(value, coinPrefix + std::to_string(player.currency.moneyForAllTime));
    const std::int64_t now = Now();
    // A zero time means no session was recorded; using now instead yields "0h 0m 0s" rather than a
    // huge span.
    const std::int64_t reference = player.timeLastSession.value != 0 ? player.timeLastSession.value : now;
    metaui::SetText(infoText,
                    offlineString + FormatElapsed(JsonDateTime::TicksBetween(reference, now), offlineMoreDay));
}

void OfflineRewardPanelController::GetOfflineBonus() {
    if (!playerStorage) return;
    Player& player = playerStorage->ConcretePlayer();
    player.currency.AddCurrency(player.currency.moneyForAllTime, CurrencyType::SoftCoin);
    glm::vec3 from(0.f);
    // The coin animation starts at the marker, or at the origin if none is set.
    if (coinSpown) from = glm::vec3(coinSpown->worldPivot(), 0.f);
    UIInfoPanelController::ShowMoneyAnimationAction.Raise(from);
    UIInfoPanelController::FillUserInfoPanelAction.Raise();
    // Clearing the total makes a second showing pay nothing until more has been earned.
    player.currency.moneyForAllTime = 0;
    player.timeLastSession.value = Now();
    // The coins are in the wallet now; a crash before the next save must not pay them twice.
    playerStorage->SavePlayer();
}

}  // namespace game
