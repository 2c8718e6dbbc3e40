#pragma once
// One upgrade of the main menu's boosts group: header, level (or offline rate), price, and a
// price badge while affordable or a video badge while not; a press buys or asks for a video.
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/profile/UIBonusElementType.h"

namespace game {

class PlayerStorage;
class GameStorage;
class SoundEvent;

class UIBonusElement : public engine::Component {
public:
    UIBonusElementType uIBonusElementType = UIBonusElementType::SpeedFury;
    PlayerStorage* playerStorage = nullptr;
    GameStorage* gameStorageSO = nullptr;
    SoundEvent* soundEvent = nullptr;
    engine::Ref<engine::Text> headerText;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::GameObject> levelTextContainer;
    engine::Ref<engine::Text> costText;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> costContainer;
    engine::Ref<engine::GameObject> revardContainer;
    std::string coinPrefix = "x";
    std::string speedFuryText = "Speed Fury";
    std::string timeFuryText = "Time Fury";
    std::string coinsOfflineText = "Coins Offline";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Coins arrive and leave while the menu is up (offline earnings, boxes, tasks, videos):
    /// the badge follows before the frame is drawn, so it always says what a press does.
    void LateUpdate() override;

    int GetPrice() const;
    bool GetPriceStatus() const;
    void ButtonClick();
    void UpgradeScill();
    void SetUserInfoPanel();
    void SetButtonsStatus();

private:
    // After a level is applied: save, refresh the top bar and this card.
    void Refresh();
    bool shownAffordable_ = false;
};

}  // namespace game
