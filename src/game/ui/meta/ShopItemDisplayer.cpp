/*
 * Fills one hero card and reports taps on it. Show stores the mode, cost and hero, then sets the
 * texts and pictures for an owned hero or one on sale. A tap sends the stored mode and hero to the
 * detail view through two static events, so Show has to run before a tap carries the right hero.
 * The alert badge is worked out inside Show and keeps that state until the next one, even if the
 * balance changes meanwhile.
 */
#include "game/ui/meta/ShopItemDisplayer.h"

#include "game/audio/SoundEvent.h"
#include "game/profile/PlayerStorage.h"
#include "game/profile/SkinStorage.h"
#include "game/ui/meta/MetaUi.h"
#include "game/ui/meta/OpenedSkinPanelController.h"

namespace game {

void ShopItemDisplayer::Awake() {
    metaui::Wire(heroCardButton, [this] { CardClick(); });
}

void ShopItemDisplayer::CardClick() {
    if (soundEventSO) soundEventSO->ButtonsClickSound();
    // The mode goes out before the hero, and both come from the last Show.
    OpenedSkinPanelController::SkinContainerStatusAction.Raise(true, itemPanelType);
    OpenedSkinPanelController::SetHeroTypeAction.Raise(heroType, false);
}

void ShopItemDisplayer::Show(game::ItenPanelType itenPanelType, const std::string& name, const std::string& itemSprite,
                             int itemCost, game::HeroType type) {
    itemPanelType = itenPanelType;
    gameObject()->SetActive(true);
    concreteCost = itemCost;
    heroType = type;
    // Must follow the two assignments above: it reads the stored mode and hero, and a reused card
    // would otherwise be judged by its previous hero.
    ShowHideAchtung();
    metaui::SetText(heroName, name.empty() ? std::string("Hero") : name);
    metaui::SetSprite(itemImage, itemSprite.empty() ? deffaultSprite : itemSprite);
    const bool shop = itemPanelType == ItenPanelType::Shop;
    bool selected = false;
    if (!shop && playerStorageSO) selected = playerStorageSO->ConcretePlayer().currentHero == heroType;
    metaui::SetActive(selectContainer, !shop && selected);
    metaui::SetActive(coinImage, shop);
    if (moneyText) moneyText->gameObject()->SetActive(shop);
    if (shop) metaui::SetText(moneyText, std::to_string(concreteCost));
    metaui::SetSprite(slotImage, shop ? shopSlotImage : availableSlotImage);
}

void ShopItemDisplayer::Hide() { gameObject()->SetActive(false); }

bool ShopItemDisplayer::EnoughCoinsToBuySkin() const {
    if (!playerStorageSO || !skinStorageSO) return false;
    Player& player = playerStorageSO->ConcretePlayer();
    const Hero* hero = skinStorageSO->GetHeroByType(heroType);
    const PlayerHero* owned = player.GetPalyerHeroByType(heroType);
    // A hero absent from the catalogue or not yet owned has no skins to offer, so the answer is
    // no.
    if (!hero || !owned) return false;
    for (const Skin& skin : hero->heroSkins) {
        // Owned skins are passed over and the first affordable one settles it. With 500 soft coins
        // and missing skins at 600 and 450 soft, the first fails and the second returns true.
        if (owned->HasSkin(skin.skinType)) continue;
        if (skin.currencyType == CurrencyType::SoftCoin && player.currency._soft >= skin.skinCost) return true;
        if (skin.currencyType == CurrencyType::HardCoin && player.currency._hard >= skin.skinCost) return true;
    }
    return false;
}

void ShopItemDisplayer::ShowHideAchtung() {
    bool on = false;
    if (itemPanelType == ItenPanelType::Shop) {
        // A balance equal to the price is enough: 50 hard coins light the badge of a hero costing
        // 50.
        if (playerStorageSO && skinStorageSO)
            if (const Hero* hero = skinStorageSO->GetHeroByType(heroType))
                on = playerStorageSO->ConcretePlayer().currency._hard >= hero->heroCosthard;
    } else if (itemPanelType == ItenPanelType::Available) {
        on = EnoughCoinsToBuySkin();
    }
    metaui::SetActive(achtungImage, on);
}

}  // namespace game
