/*
 * Runs the shop's two hero grids, its back button and its coins-for-video button. Awake creates
 * hidden cards from the catalogue, and ShowElements later fills them from the profile, so no hero
 * cards are created while the shop is in use. The hero preview is a separate controller reached
 * through static events; this panel asks it to close and tells it when the balance has grown.
 * Other code can request a refill or toggle parts of the panel through the static events
 * subscribed in OnEnable.
 */
#include "game/ui/meta/UIShopPanelController.h"

#include "engine/PrefabRegistry.h"
#include "engine/Scene.h"
#include "game/audio/SoundEvent.h"
#include "game/core/GameStorage.h"
#include "game/profile/PlayerStorage.h"
#include "game/profile/SkinStorage.h"
#include "game/services/ADS.h"
#include "game/ui/framework/UIController.h"
#include "game/ui/framework/UIInfoPanelController.h"
#include "game/ui/meta/MetaUi.h"
#include "game/ui/meta/OpenedSkinPanelController.h"
#include "game/ui/meta/ShopItemDisplayer.h"

namespace game {

void UIShopPanelController::Init() { UIController::InterfacePanels.push_back(this); }

void UIShopPanelController::Awake() {
    if (gameStorageSO)
        metaui::SetText(getButtonCountText, std::to_string(gameStorageSO->GameBaseParameters().GetButtonReward()));
    Init();
    metaui::Wire(closeShopButton, [this] {
        if (soundEventSO) soundEventSO->ButtonsClickSound();
        BackShopButtonClick();
    });
    metaui::Wire(getButton, [this] {
        if (soundEventSO) soundEventSO->ButtonsClickSound();
        GetCoinsClick();
    });
    metaui::SetActive(panelContainer, false);
    if (!skinStorageSO) return;
    // Gives null if the template cannot be built or carries no ShopItemDisplayer, and the loop
    // below then adds no card.
    auto make = [this](const engine::Ref<engine::RectTransform>& parent) -> ShopItemDisplayer* {
        engine::GameObject* go = scene().prefabs().Instantiate(shopItemPrefab, parent ? &parent->transform() : nullptr);
        return go ? go->GetComponent<ShopItemDisplayer>() : nullptr;
    };
    // Either grid may have to hold the whole catalogue, from nothing owned to everything owned, so
    // both get a card per hero: 8 heroes make 16 cards.
    for (std::size_t i = 0; i < skinStorageSO->heroes.size(); ++i) {
        if (ShopItemDisplayer* a = make(availableParrent)) avaiableItemDisplayers.emplace_back(a);
        if (ShopItemDisplayer* s = make(shopParrent)) shopItemDisplayers.emplace_back(s);
    }
    for (auto& card : avaiableItemDisplayers)
        if (card) card->Hide();
    for (auto& card : shopItemDisplayers)
        if (card) card->Hide();
}

void UIShopPanelController::OnEnable() {
    HeroRectContainerStatusAction.Subscribe(this, &UIShopPanelController::HeroRectContainerStatus);
    ReloadPanelAction.Subscribe(this, &UIShopPanelController::ReloadPanel);
    GetButtonStatusAction.Subscribe(this, &UIShopPanelController::GetButtonStatus);
}

void UIShopPanelController::OnDisable() {
    HeroRectContainerStatusAction.Unsubscribe(this, &UIShopPanelController::HeroRectContainerStatus);
    ReloadPanelAction.Unsubscribe(this, &UIShopPanelController::ReloadPanel);
    GetButtonStatusAction.Unsubscribe(this, &UIShopPanelController::GetButtonStatus);
}

void UIShopPanelController::OnDestroy() { UIController::Unregister(this); }

void UIShopPanelController::Show() {
    metaui::SetActive(panelContainer, true);
    if (shopRect) shopRect->anchoredPosition = glm::vec2(0.f);
    ShowElements();
    // Opening the shop starts from the grids, with the preview closed.
    OpenedSkinPanelController::SkinContainerStatusAction.Raise(false, ItenPanelType::Shop);
    GetButtonStatusAction.Raise(false);
}

void UIShopPanelController::Hide() {
    // Leaving the shop any other way than its close button must still put the chosen hero
    // back on stage, or the next run would start with a previewed (maybe unowned) hero.
    if (metaui::IsShown(heroPreviewContainer))
        OpenedSkinPanelController::SkinContainerStatusAction.Raise(false, ItenPanelType::Shop);
    metaui::SetActive(panelContainer, false);
}

void UIShopPanelController::ShowElements() {
    if (!playerStorageSO || !skinStorageSO) return;
    Player& player = playerStorageSO->ConcretePlayer();
    const auto& owned = player.GetPlayerAvaliableHeros();
    std::size_t j = 0;
    for (const PlayerHero& ownedHero : owned) {
        const Hero* hero = skinStorageSO->GetHeroByType(ownedHero.heroType);
        // An owned hero missing from the catalogue is skipped without using up a slot: if the
        // second of three is unknown, the first and third take cards 0 and 1.
        if (!hero || j >= avaiableItemDisplayers.size()) continue;
        // The hero in play is pictured in the skin it wears; the others, or a skin the catalogue
        // lacks, use the hero's own icon.
        std::string picture = hero->heroIcon;
        if (hero->heroType == player.currentHero)
            if (const Skin* skin = hero->GetSkin(player.currentSkin)) picture = skin->skinIcon;
        if (auto& card = avaiableItemDisplayers[j]; card)
            card->Show(ItenPanelType::Available, hero->heroName, picture, hero->heroCosthard, hero->heroType);
        ++j;
    }
    const auto& heroes = skinStorageSO->heroes;
    // Card i stands for catalogue hero i, so the sale grid keeps catalogue order however many
    // heroes have been bought.
    for (std::size_t i = 0; i < heroes.size() && i < shopItemDisplayers.size(); ++i) {
        auto& card = shopItemDisplayers[i];
        if (!card) continue;
        const Hero& hero = heroes[i];
        card->Show(ItenPanelType::Shop, hero.heroName, hero.heroIcon, hero.heroCosthard, hero.heroType);
        // Owned heroes belong to the other grid. Hiding comes after Show because Show activates
        // the card.
        if (player.GetPalyerHeroByType(hero.heroType)) card->Hide();
    }
    // With nothing left to sell, a coming-soon card takes the empty space. The stored reference
    // keeps later refills from adding a second one.
    if (heroes.size() == owned.size() && !comingSoonHero)
        comingSoonHero =
            scene().prefabs().Instantiate(shopItemSoonPrefab, shopParrent ? &shopParrent->transform() : nullptr);
}

// Everything is hidden first because ShowElements touches just the cards it needs and would leave
// the rest as they were.
void UIShopPanelController::ReloadPanel() {
    for (auto& card : avaiableItemDisplayers)
        if (card) card->Hide();
    for (auto& card : shopItemDisplayers)
        if (card) card->Hide();
    ShowElements();
}

void UIShopPanelController::HeroRectContainerStatus(bool status) { metaui::SetActive(heroRectContainer, status); }

void UIShopPanelController::GetButtonStatus(bool active) { metaui::SetButtonShown(getButton, active); }

// Works in two steps: with the preview open, back closes just the preview; from the grids it
// leaves for the main panel.
void UIShopPanelController::BackShopButtonClick() {
    if (!metaui::IsShown(heroPreviewContainer))
        UIController::ShowUIPanelAloneAction.Raise(game::UIPanelType::Main);
    else
        OpenedSkinPanelController::SkinContainerStatusAction.Raise(false, ItenPanelType::Shop);
}

void UIShopPanelController::GetCoinsClick() {
    // With no ad service listening there is no video to show, so the press does nothing.
    if (ADS::ShowRewardedAction.Empty()) return;
    // The video may end after this panel is gone, so the callback holds a checked reference
    // instead of a bare this.
    engine::Ref<UIShopPanelController> self(this);
    ADS::ShowRewardedAction.Raise(PlacementType::rwd_add_money, [self] {
        if (self) self->AddMoneyForADS();
    });
}

void UIShopPanelController::AddMoneyForADS() {
    if (!playerStorageSO || !gameStorageSO) return;
    playerStorageSO->ConcretePlayer().currency.AddCurrency(gameStorageSO->GameBaseParameters().GetButtonReward(),
                                                           CurrencyType::SoftCoin);
    // The reward is saved before the displays are told about it.
    playerStorageSO->SavePlayer();
    UIInfoPanelController::FillUserInfoPanelAction.Raise();
    // The larger balance may now cover the skin or hero on display, so the detail view is told to
    // look at its buy button again.
    OpenedSkinPanelController::ChangeBuyButtonInteraction.Raise();
}

}  // namespace game
