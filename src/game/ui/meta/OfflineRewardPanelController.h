#pragma once
// The offline reward panel: tells how long the player was away and pays the coins earned
// meanwhile the moment it is shown; both of its buttons only close it.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/framework/IInterfacePanel.h"
#include "game/ui/framework/UIPanelType.h"

namespace game {

class PlayerStorage;
class SoundEvent;

class OfflineRewardPanelController : public engine::Component, public IInterfacePanel {
public:
    game::UIPanelType uiPanelType = game::UIPanelType::OfflineReward;
    engine::Ref<engine::GameObject> panelContainer;
    PlayerStorage* playerStorage = nullptr;
    SoundEvent* soundEventSO = nullptr;
    engine::Ref<engine::Text> value;
    engine::Ref<engine::Text> infoText;
    engine::Ref<engine::Button> getRewardButton;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::RectTransform> coinSpown;
    std::string offlineString = "You be in offline ";
    std::string offlineMoreDay = "more than a day";
    std::string coinPrefix = "x";

    game::UIPanelType UIPanelType() const override { return uiPanelType; }
    void Show() override;
    void Hide() override;
    void Init() override;

    void Awake() override;
    void OnDestroy() override;

    /// Fills the amount and the time-away labels.
    void FiillData();
    /// Pays the waiting offline coins and restarts the count from now.
    void GetOfflineBonus();

    /// "2h 5m 3s" for less than a day away, else offlineMoreDay (after the prefix).
    static std::string FormatElapsed(std::int64_t elapsedTicks, const std::string& moreThanDay);

private:
    /// Now as a file time, from the profile owner's clock.
    std::int64_t Now() const;
};

}  // namespace game
