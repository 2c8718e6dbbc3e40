#pragma once
// One hero card of the shop: an owned hero (choose and buy skins) or a hero for sale.
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/profile/HeroType.h"
#include "game/ui/meta/ItenPanelType.h"

namespace game {

class PlayerStorage;
class SoundEvent;
class SkinStorage;

class ShopItemDisplayer : public engine::Component {
public:
    PlayerStorage* playerStorageSO = nullptr;
    SoundEvent* soundEventSO = nullptr;
    SkinStorage* skinStorageSO = nullptr;

    game::ItenPanelType itemPanelType = game::ItenPanelType::Shop;
    engine::Ref<engine::Text> heroName;
    std::string deffaultSprite = "circle";
    game::HeroType heroType = game::HeroType::None;
    engine::Ref<engine::Image> itemImage;
    engine::Ref<engine::Image> slotImage;
    std::string availableSlotImage = "panel";
    std::string shopSlotImage = "button";
    engine::Ref<engine::GameObject> selectContainer;
    engine::Ref<engine::GameObject> coinImage;
    engine::Ref<engine::Text> moneyText;
    engine::Ref<engine::Button> heroCardButton;
    engine::Ref<engine::GameObject> achtungImage;
    int concreteCost = 0;

    game::ItenPanelType ItenPanelType() const { return itemPanelType; }
    game::HeroType HeroType() const { return heroType; }

    void Awake() override;

    /// Fills and shows the card.
    void Show(game::ItenPanelType itenPanelType, const std::string& name, const std::string& itemSprite, int itemCost,
              game::HeroType type);
    void Hide();

    /// Whether an owned hero has a missing skin the player can pay for now.
    bool EnoughCoinsToBuySkin() const;

private:
    void ShowHideAchtung();
    void CardClick();
};

}  // namespace game
