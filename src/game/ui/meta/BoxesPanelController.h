#pragma once
// The boxes panel: a small lottery paid with keys. Every showing fills the boxes anew with
// coins and one best prize, announced in the header before any box is opened.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/framework/IInterfacePanel.h"
#include "game/ui/framework/UIPanelType.h"

namespace game {

class PlayerStorage;
class GameStorage;
class SkinStorage;
class SoundEvent;
class BoxCellController;

class BoxesPanelController : public engine::Component, public IInterfacePanel {
public:
    game::UIPanelType uiPanelType = game::UIPanelType::Boxes;
    engine::Ref<engine::GameObject> panelContainer;
    PlayerStorage* playerStorageSO = nullptr;
    SkinStorage* skinStorageSO = nullptr;
    GameStorage* gameStorageSO = nullptr;
    SoundEvent* soundEventSO = nullptr;
    engine::Ref<engine::RectTransform> gridContainer;
    int boxesCount = 9;
    std::string boxCellPrefab;  // template name; the template carries a BoxCellController
    std::vector<engine::Ref<BoxCellController>> boxCells;
    engine::Ref<engine::Button> closePanelButton;
    engine::Ref<engine::Button> addKeyADSButton;
    std::vector<engine::Ref<engine::Image>> keyIconImage;
    std::string yesKeySprite = "key";
    std::string noKeySprite = "lock";
    engine::Ref<engine::GameObject> coinsBestPrize;
    engine::Ref<engine::GameObject> skinBestPrize;
    engine::Ref<engine::Image> skinIcon;
    /// States the odds of the draw for the player; the draw itself does not read it.
    engine::Ref<engine::Text> oddsText;

    game::UIPanelType UIPanelType() const override { return uiPanelType; }
    void Show() override;
    void Hide() override;
    void Init() override;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Refreshes the key pictures and the close / more-keys buttons.
    void InitKeys();
    /// The more-keys video's reward.
    void AddKeysForADS();
    /// The odds line for the current content ("1 of 9 boxes ...").
    std::string OddsDescription(bool skinPrize) const;

private:
    void InitCells();
    bool AnyClosedBox() const;
};

}  // namespace game
