/*
 * Runs the panel that previews a hero on the stage and lets the player browse, buy, wear and turn
 * it. DisplayStatus sets the mode, then SetSkinParameters loads the hero: Shop mode sells the
 * whole hero for hard coins, Available mode steps through its skins by index. heroType and
 * currentPoint describe what is on display, while currentHeroType and currentSkinType copy what
 * the profile wears, and SkinButtonStatus compares the two to pick the buttons. Previews pass
 * false to SelectHero; choosing or buying passes true and saves the profile.
 */
#include "game/ui/meta/OpenedSkinPanelController.h"

#include <cmath>

#include "engine/PrefabRegistry.h"
#include "engine/Scene.h"
#include "game/audio/SoundEvent.h"
#include "game/core/DependencyContainer.h"
#include "game/player/PlayerBehaviour.h"
#include "game/profile/PlayerStorage.h"
#include "game/profile/SkinStorage.h"
#include "game/services/Metrica.h"
#include "game/ui/framework/UIInfoPanelController.h"
#include "game/ui/meta/MetaUi.h"
#include "game/ui/meta/UIShopPanelController.h"

namespace game {

// Builds the page dots once and wires the buttons. The buy and select handlers raise
// ReloadPanelAction last, so its listeners read the profile after the change.
void OpenedSkinPanelController::Awake() {
    // Upper limit of page dots, not of skins: a hero with 12 skins would show 10 dots, and the
    // last two could still be reached with the side buttons.
    constexpr int kSkinTypes = 10;
    for (int i = 0; i < kSkinTypes; ++i) {
        engine::GameObject* dot =
            scene().prefabs().Instantiate(pointPrefab, pointsContainer ? &pointsContainer->transform() : nullptr);
        if (!dot) continue;
        dot->SetActive(false);
        // The entry is null if the template has no Image, which is why later loops test each dot.
        pointsList.emplace_back(dot->GetComponent<engine::Image>());
    }
    // Handlers capture this lambda by copy, because the local one is gone when Awake returns.
    auto click = [this] {
        if (soundEventSO) soundEventSO->ButtonsClickSound();
    };
    metaui::Wire(leftSideButton, [this, click] {
        click();
        ShowNextSkin(true);
    });
    metaui::Wire(rightSideButton, [this, click] {
        click();
        ShowNextSkin(false);
    });
    metaui::Wire(buyButton, [this, click] {
        click();
        BuyButtonClick();
        UIShopPanelController::ReloadPanelAction.Raise();
    });
    metaui::Wire(selectButton, [this, click] {
        click();
        SelectButtonClick();
        UIShopPanelController::ReloadPanelAction.Raise();
    });
    metaui::Wire(rotationButton, [] {});
    if (dragArea) {
        dragArea->onDrag.RemoveAllListeners();
        dragArea->onDrag.AddListener([this](const engine::PointerEventData& e) { OnDrag(e.delta.x, e.delta.y); });
    }
}

void OpenedSkinPanelController::OnEnable() {
    if (playerStorageSO) {
        currentHeroType = playerStorageSO->ConcretePlayer().currentHero;
        currentSkinType = playerStorageSO->ConcretePlayer().currentSkin;
    }
    SkinContainerStatusAction.Subscribe(this, &OpenedSkinPanelController::DisplayStatus);
    SetHeroTypeAction.Subscribe(this, &OpenedSkinPanelController::SetSkinParameters);
    ChangeBuyButtonInteraction.Subscribe(this, &OpenedSkinPanelController::SkinButtonStatus);
}

// Puts the displayed hero back to the worn one and drops the three subscriptions made in OnEnable;
// the two lists must stay in step.
void OpenedSkinPanelController::OnDisable() {
    heroType = currentHeroType;
    SkinContainerStatusAction.Unsubscribe(this, &OpenedSkinPanelController::DisplayStatus);
    SetHeroTypeAction.Unsubscribe(this, &OpenedSkinPanelController::SetSkinParameters);
    ChangeBuyButtonInteraction.Unsubscribe(this, &OpenedSkinPanelController::SkinButtonStatus);
}

engine::GameObject* OpenedSkinPanelController::StageHero() const {
    if (!dependencyContainerSO) return nullptr;
    PlayerBehaviour* behaviour = dependencyContainerSO->PlayerBehaviour.Get();
    return behaviour ? behaviour->gameObject() : nullptr;
}

// Opens or closes the panel and stores the mode. It does not load a hero; that is left to
// SetSkinParameters, which reads the mode stored here.
void OpenedSkinPanelController::DisplayStatus(bool open, game::ItenPanelType mode) {
    metaui::SetActive(panelContainer, open);
    UIShopPanelController::HeroRectContainerStatusAction.Raise(!open);
    itenPanelType = mode;
    metaui::SetActive(skinsContainer, mode == ItenPanelType::Available);
    if (open) {
        heroTransform = StageHero();
        // Kept so that closing can undo the turns made by dragging.
        if (heroTransform) heroRotation = heroTransform->transform().localEulerAngles();
    } else {
        if (heroTransform) heroTransform->transform().SetLocalEulerAngles(heroRotation);
        if (playerStorageSO) {
            const Player& p = playerStorageSO->ConcretePlayer();
            // Ends the preview by showing the worn hero again. This relies on previews leaving
            // currentHero and currentSkin in the profile untouched.
            playerStorageSO->SelectHero(p.currentHero, p.currentSkin, false);
        }
    }
    UIShopPanelController::ReloadPanelAction.Raise();
}

// Looks the skin up anew on each call from heroType and currentPoint. Null means an index outside
// the list, an unknown hero or no storage, so callers test the result.
const Skin* OpenedSkinPanelController::DisplayedSkin() const {
    if (!skinStorageSO || currentPoint < 0 || currentPoint >= static_cast<int>(heroSkinList_.size())) return nullptr;
    const Hero* hero = skinStorageSO->GetHeroByType(heroType);
    return hero ? hero->GetSkin(heroSkinList_[static_cast<std::size_t>(currentPoint)]) : nullptr;
}

// A balance equal to the price is enough: 500 soft coins buy a skin that costs 500. Any currency
// other than soft or hard coins makes the skin unbuyable here. playerStorageSO is not tested, so
// the caller must have done so.
bool OpenedSkinPanelController::CanBuyConcreteSkin(const Skin& skin) const {
    const Currency& c = playerStorageSO->ConcretePlayer().currency;
    if (skin.currencyType == CurrencyType::SoftCoin) return c._soft >= skin.skinCost;
    if (skin.currencyType == CurrencyType::HardCoin) return c._hard >= skin.skinCost;
    return false;
}

void OpenedSkinPanelController::ShowSkinTexts() {
    const Skin* skin = DisplayedSkin();
    if (!skin) return;
    metaui::SetSprite(buyCoinImage, skin->currencyType == CurrencyType::SoftCoin ? softCoastSprite : hardCoastSprite);
    metaui::SetText(coastName, std::to_string(skin->skinCost));
    metaui::SetText(heroName, skin->skinName);
    metaui::SetText(heroDescriptionName, skin->skinDeccription);
}

// Loads a hero into the panel for the current mode. With save set, the profile's current hero
// decides heroType instead of the argument.
void OpenedSkinPanelController::SetSkinParameters(game::HeroType hero, bool save) {
    if (!playerStorageSO || !skinStorageSO) return;
    Player& player = playerStorageSO->ConcretePlayer();
    currentHeroType = player.currentHero;
    currentSkinType = player.currentSkin;
    heroType = save ? player.currentHero : hero;
    const Hero* entry = skinStorageSO->GetHeroByType(heroType);
    if (!entry) return;
    if (itenPanelType == ItenPanelType::Shop) {
        // A hero for sale is previewed in its Alpha skin, the same one the purchase unlocks.
        playerStorageSO->SelectHero(hero, SkinType::Alpha, false);
        metaui::SetActive(selectedContainer, false);
        metaui::SetButtonShown(selectButton, false);
        metaui::SetButtonShown(buyButton, true);
        metaui::SetActive(buyDescriptionName, true);
        metaui::SetInteractable(buyButton, player.currency._hard >= entry->heroCosthard);
        metaui::SetSprite(buyCoinImage, hardCoastSprite);
        metaui::SetText(coastName, std::to_string(entry->heroCosthard));
        if (const Skin* alpha = entry->GetSkin(SkinType::Alpha)) {
            metaui::SetText(heroName, alpha->skinName);
            metaui::SetText(heroDescriptionName, alpha->skinDeccription);
        }
        return;
    }
    heroSkinList_.clear();
    for (const Skin& s : entry->heroSkins) heroSkinList_.push_back(s.skinType);
    // All dots are hidden first, since the previous hero may have had more skins than this one.
    for (auto& dot : pointsList)
        if (dot) dot->gameObject()->SetActive(false);
    for (std::size_t i = 0; i < heroSkinList_.size() && i < pointsList.size(); ++i) {
        if (!pointsList[i]) continue;
        pointsList[i]->gameObject()->SetActive(true);
        pointsList[i]->sprite = pointDissable;
    }
    currentPoint = 0;
    // With a single skin there is nothing to browse.
    metaui::SetActive(skinsContainer, heroSkinList_.size() > 1);
    if (!pointsList.empty() && pointsList[0]) pointsList[0]->sprite = pointActive;
    if (!heroSkinList_.empty()) playerStorageSO->SelectHero(hero, heroSkinList_.front(), false);
    SkinButtonStatus();
    ShowSkinTexts();
}

// Chooses between three states of the displayed skin: worn, owned but not worn, and for sale. It
// also runs as a listener of ChangeBuyButtonInteraction, hence the early return while the panel is
// hidden.
void OpenedSkinPanelController::SkinButtonStatus() {
    if (!metaui::IsShown(panelContainer) || !playerStorageSO) return;
    // Withdrawn up front so that every return below leaves it off; only the last branch can turn
    // it on again.
    UIShopPanelController::GetButtonStatusAction.Raise(false);
    if (itenPanelType == ItenPanelType::Shop) {
        // A hero for sale: only its price can change its button.
        if (skinStorageSO)
            if (const Hero* entry = skinStorageSO->GetHeroByType(heroType))
                metaui::SetInteractable(buyButton,
                                        playerStorageSO->ConcretePlayer().currency._hard >= entry->heroCosthard);
        return;
    }
    const Skin* skin = DisplayedSkin();
    if (!skin) return;
    metaui::SetInteractable(buyButton, CanBuyConcreteSkin(*skin));
    if (heroType == currentHeroType && skin->skinType == currentSkinType) {
        metaui::SetActive(selectedContainer, true);
        metaui::SetButtonShown(selectButton, false);
        metaui::SetButtonShown(buyButton, false);
        metaui::SetActive(buyDescriptionName, false);
        return;
    }
    metaui::SetActive(selectedContainer, false);
    const PlayerHero* owned = playerStorageSO->ConcretePlayer().GetPalyerHeroByType(heroType);
    if (owned && owned->HasSkin(skin->skinType)) {
        metaui::SetButtonShown(selectButton, true);
        metaui::SetButtonShown(buyButton, false);
        metaui::SetActive(buyDescriptionName, false);
    } else {
        metaui::SetButtonShown(selectButton, false);
        metaui::SetButtonShown(buyButton, true);
        metaui::SetActive(buyDescriptionName, true);
        // True just for a soft-coin skin the player cannot afford: a price of 500 with 300 soft
        // coins gives true, the same price in hard coins gives false.
        const bool showAds = skin->currencyType == CurrencyType::SoftCoin &&
                             playerStorageSO->ConcretePlayer().currency._soft < skin->skinCost;
        UIShopPanelController::GetButtonStatusAction.Raise(showAds);
    }
}

void OpenedSkinPanelController::ShowNextSkin(bool left) {
    const int count = static_cast<int>(heroSkinList_.size());
    if (count == 0 || !playerStorageSO) return;
    auto dot = [this](int i) -> engine::Image* {
        return i < static_cast<int>(pointsList.size()) ? pointsList[static_cast<std::size_t>(i)].Get() : nullptr;
    };
    if (engine::Image* d = dot(currentPoint)) d->sprite = pointDissable;
    // Wraps at both ends. The remainder of a negative number is negative in C++, so count is added
    // before the second remainder: with 4 skins, left from 0 gives -1, then 3, and right from 3
    // gives 0.
    currentPoint = ((currentPoint + (left ? -1 : 1)) % count + count) % count;
    if (engine::Image* d = dot(currentPoint)) d->sprite = pointActive;
    SkinButtonStatus();
    ShowSkinTexts();
    playerStorageSO->SelectHero(heroType, heroSkinList_[static_cast<std::size_t>(currentPoint)], false);
}

// Makes the displayed skin the worn one, in the panel's copies and in the profile, then saves.
void OpenedSkinPanelController::SelectButtonClick() {
    const Skin* skin = DisplayedSkin();
    if (!skin || !playerStorageSO) return;
    playerStorageSO->SelectHero(heroType, skin->skinType, true);
    // The copies must change before SkinButtonStatus runs, or it would still offer the select
    // button for the skin just chosen.
    currentHeroType = heroType;
    currentSkinType = skin->skinType;
    Player& player = playerStorageSO->ConcretePlayer();
    player.currentHero = heroType;
    player.currentSkin = skin->skinType;
    playerStorageSO->SavePlayer();
    SkinButtonStatus();
}

// Buys the hero in Shop mode, else the displayed skin. Ownership and balance are checked again
// here, so a repeated press neither pays twice nor unlocks anything unpaid.
void OpenedSkinPanelController::BuyButtonClick() {
    if (!playerStorageSO || !skinStorageSO) return;
    Player& player = playerStorageSO->ConcretePlayer();
    if (itenPanelType == ItenPanelType::Shop) {
        const Hero* entry = skinStorageSO->GetHeroByType(heroType);
        // Only offered when affordable; a press that slipped through must not go into debt.
        if (!entry || player.GetPalyerHeroByType(heroType) || player.currency._hard < entry->heroCosthard) return;
        // A local copy, because SetSkinParameters, reached through the event below, assigns
        // heroType.
        const game::HeroType bought = heroType;
        player.AddHeroOrSkin(bought, UnlockType::specific_currency, SkinType::Alpha);
        Metrica::SkinUnlock(bought, SkinType::Alpha, UnlockType::specific_currency);
        playerStorageSO->SelectHero(bought, SkinType::Alpha, true);
        player.currency.MinusCurrency(entry->heroCosthard, CurrencyType::HardCoin);
        // Saved after both the unlock and the payment, so the stored profile holds the two
        // together.
        playerStorageSO->SavePlayer();
        UIInfoPanelController::FillUserInfoPanelAction.Raise();
        // The mode must switch to Available before SetHeroTypeAction is raised; otherwise
        // SetSkinParameters would take its Shop branch and offer the hero for sale again.
        DisplayStatus(true, ItenPanelType::Available);
        SetHeroTypeAction.Raise(bought, true);
        UIShopPanelController::ReloadPanelAction.Raise();
        return;
    }
    const Skin* skin = DisplayedSkin();
    if (!skin || !CanBuyConcreteSkin(*skin)) return;
    const PlayerHero* owned = player.GetPalyerHeroByType(heroType);
    if (owned && owned->HasSkin(skin->skinType)) return;
    const game::SkinType bought = skin->skinType;
    const int cost = skin->skinCost;
    const CurrencyType currency = skin->currencyType;
    player.AddHeroOrSkin(heroType, UnlockType::specific_currency, bought);
    Metrica::SkinUnlock(heroType, bought, UnlockType::specific_currency);
    player.currency.MinusCurrency(cost, currency);
    UIInfoPanelController::FillUserInfoPanelAction.Raise();
    SelectButtonClick();  // saves the purchase with the selection
}

// Turns the hero by a fixed step per drag event; the distance does not scale it. Only mainly
// horizontal drags count: (8, 3) turns by -touchSensitivity, (-8, 3) by +touchSensitivity, while
// (3, 8) and (5, 5) do nothing.
void OpenedSkinPanelController::OnDrag(float dx, float dy) {
    if (std::fabs(dx) <= std::fabs(dy)) return;
    // Falls back to a fresh lookup when no hero was stored at opening or the stored one is gone.
    engine::GameObject* hero = heroTransform ? heroTransform.Get() : StageHero();
    if (auto* stage = hero ? hero->GetComponent<PlayerBehaviour>() : nullptr)
        stage->TurnOnStage(dx > 0 ? -touchSensitivity : touchSensitivity);
}

}  // namespace game
