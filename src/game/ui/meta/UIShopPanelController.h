#pragma once
// The shop: a grid of owned heroes and a grid of heroes for sale; a card opens the reveal
// panel. A get-coins button pays soft coins for a rewarded video.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ui/framework/IInterfacePanel.h"
#include "game/ui/framework/UIPanelType.h"

namespace game {

class PlayerStorage;
class GameStorage;
class SoundEvent;
class SkinStorage;
class ShopItemDisplayer;

class UIShopPanelController : public engine::Component, public IInterfacePanel {
public:
    static inline engine::Event<bool> HeroRectContainerStatusAction;
    static inline engine::Event<> ReloadPanelAction;
    static inline engine::Event<bool> GetButtonStatusAction;

    game::UIPanelType uiPanelType = game::UIPanelType::Shop;
    engine::Ref<engine::GameObject> panelContainer;
    PlayerStorage* playerStorageSO = nullptr;
    GameStorage* gameStorageSO = nullptr;
    SoundEvent* soundEventSO = nullptr;
    SkinStorage* skinStorageSO = nullptr;
    engine::Ref<engine::RectTransform> shopRect;
    engine::Ref<engine::RectTransform> shopParrent;
    engine::Ref<engine::ScrollRect> shopScrollRect;
    engine::Ref<engine::RectTransform> availableParrent;
    std::string shopItemPrefab;      // template name; carries a ShopItemDisplayer
    std::string shopItemSoonPrefab;  // template name of the coming-soon card
    engine::Ref<engine::GameObject> heroRectContainer;
    engine::Ref<engine::GameObject> heroPreviewContainer;
    engine::Ref<engine::Button> closeShopButton;
    engine::Ref<engine::Button> getButton;
    engine::Ref<engine::Text> getButtonCountText;
    std::vector<engine::Ref<ShopItemDisplayer>> avaiableItemDisplayers;
    std::vector<engine::Ref<ShopItemDisplayer>> shopItemDisplayers;
    engine::Ref<engine::GameObject> comingSoonHero;

    game::UIPanelType UIPanelType() const override { return uiPanelType; }
    void Show() override;
    void Hide() override;
    void Init() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void HeroRectContainerStatus(bool status);
    void ReloadPanel();
    void GetButtonStatus(bool active);
    void BackShopButtonClick();
    /// The get-coins video's reward.
    void AddMoneyForADS();

private:
    void ShowElements();
    void GetCoinsClick();
};

}  // namespace game
