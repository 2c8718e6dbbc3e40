/*
 * Runs one reward box from set-up to reveal. Init stores what the box holds, rolls its coins and
 * arms it; a press then grants the prize, spends a key, saves the player and spins the icon, after
 * which the contents replace the box. Each Init allows one opening. The button also follows the
 * player's key count through an event while the cell is enabled.
 */
#include "game/ui/meta/BoxCellController.h"

#include <glm/glm.hpp>

#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundEvent.h"
#include "game/core/GameStorage.h"
#include "game/profile/PlayerStorage.h"
#include "game/profile/Saturate.h"
#include "game/profile/SkinStorage.h"
#include "game/services/Metrica.h"
#include "game/ui/framework/UIInfoPanelController.h"
#include "game/ui/meta/MetaUi.h"
#include "tween/Tweens.h"

namespace game {

void BoxCellController::Awake() {
    metaui::Wire(getBoxButton, [this] { OpenBox(); });
}

void BoxCellController::OnEnable() {
    Currency::ChangeKeyAction.Subscribe(this, &BoxCellController::InitButton);
    // Catches up with key changes that happened while the cell was disabled and not subscribed.
    InitButton();
}

void BoxCellController::OnDisable() { Currency::ChangeKeyAction.Unsubscribe(this, &BoxCellController::InitButton); }

void BoxCellController::InitButton() {
    if (!playerStorageSO) return;
    metaui::SetInteractable(getBoxButton, playerStorageSO->ConcretePlayer().currency.collectedKey > 0);
}

void BoxCellController::Init(game::BoxType type, game::HeroType hero, game::SkinType skin) {
    boxType = type;
    heroType = hero;
    skinType = skin;
    // Arms the cell for one opening; TweenReward disarms it.
    isAvailable_ = true;
    CalculateCoinsReward();
    if (boxIcon) {
        boxIcon->gameObject()->SetActive(true);
        // The identity rotation, which undoes whatever turn the last opening left on the icon.
        boxIcon->transform().localRotation = glm::quat(1.f, 0.f, 0.f, 0.f);
    }
    metaui::SetActive(skinContainer, false);
    metaui::SetActive(coinContainer, false);
}

void BoxCellController::CalculateCoinsReward() {
    if (!gameStorageSO) return;
    const GameBaseParameters& p = gameStorageSO->GameBaseParameters();
    // The coins are rolled once, at Init, so the amount paid and the amount shown are the same
    // number. For example, a base of 100, a step of 10 and a draw of 3 give 130 for Normal, and
    // with a multiplier of 2 Improved gives 260. The saturating helpers keep large parameters from
    // overflowing.
    switch (boxType) {
        case BoxType::Normal:
            coinReward =
                SaturatingAdd(p.NormaBoxReward(),
                              SaturatingMul(p.NormalRewardStep(), scene().random().Range(0, p.NormalRewardRand())));
            break;
        case BoxType::Improved:
            coinReward = SaturatingMul(
                p.XMultiplayer(),
                SaturatingAdd(p.NormaBoxReward(),
                              SaturatingMul(p.NormalRewardStep(), scene().random().Range(0, p.NormalRewardRand()))));
            break;
        case BoxType::Hero:
            coinReward = 0;
            break;
        case BoxType::None:
            break;
    }
}

void BoxCellController::OpenBox() {
    if (soundEventSO) soundEventSO->ButtonsClickSound();
    // Rejects further presses once the box is opened, so a prize is not granted twice. It also
    // guarantees the storage pointer that GetReward and TweenReward use without a test.
    if (!isAvailable_ || !playerStorageSO) return;
    // A key is the price of a box; without one the press only clicks.
    if (playerStorageSO->ConcretePlayer().currency.collectedKey <= 0) return;
    GetReward();
    TweenReward();
    // The prize and the spent key reach the store together.
    playerStorageSO->SavePlayer();
}

void BoxCellController::GetReward() {
    Player& player = playerStorageSO->ConcretePlayer();
    switch (boxType) {
        case BoxType::Normal:
        case BoxType::Improved: {
            player.currency.AddCurrency(coinReward, CurrencyType::SoftCoin);
            // The coins fly from this cell's own position, or from the origin if it has no
            // RectTransform.
            glm::vec3 from(0.f);
            if (auto* rt = gameObject()->GetComponent<engine::RectTransform>()) from = glm::vec3(rt->worldPivot(), 0.f);
            UIInfoPanelController::ShowMoneyAnimationAction.Raise(from);
            // Raised after the coins are added, so the labels read the new total.
            UIInfoPanelController::FillUserInfoPanelAction.Raise();
            break;
        }
        case BoxType::Hero:
            player.AddHeroOrSkin(heroType, UnlockType::random_achievement, skinType);
            Metrica::SkinUnlock(heroType, skinType, UnlockType::random_achievement);
            // The skin is added first, so that the selection refers to something the player
            // already has.
            playerStorageSO->SelectHero(heroType, skinType, true);
            break;
        case BoxType::None:
            break;
    }
}

void BoxCellController::TweenReward() {
    isAvailable_ = false;
    playerStorageSO->ConcretePlayer().currency.DecKey();
    const float duration = gameStorageSO ? gameStorageSO->GameBaseParameters().TimeToInteractUI() : 0.3f;
    // With no icon to spin, the contents are revealed at once.
    if (!boxIcon) {
        ChangeBoxAfterTween();
        return;
    }
    // The tween may outlive this cell, so the callback holds a checked handle in place of a bare
    // pointer.
    engine::Ref<BoxCellController> self(this);
    // The mode keeps the full 720 degrees, two whole turns. A shortest-path rotation would not
    // move, since 720 is the same orientation as 0.
    tween::LocalRotate(boxIcon->transform(), glm::vec3(0.f, 720.f, 0.f), duration, tween::RotateMode::FastBeyond360)
        .OnComplete([self] {
            if (self) self->ChangeBoxAfterTween();
        });
}

void BoxCellController::ChangeBoxAfterTween() {
    if (boxIcon) boxIcon->gameObject()->SetActive(false);
    if (boxType == BoxType::Hero) {
        metaui::SetActive(skinContainer, true);
        metaui::SetActive(coinContainer, false);
        // If the hero or the skin is not found, the icon and name keep their previous contents.
        if (skinStorageSO)
            if (const Hero* hero = skinStorageSO->GetHeroByType(heroType))
                if (const Skin* skin = hero->GetSkin(skinType)) {
                    metaui::SetSprite(skinIcon, skin->skinIcon);
                    metaui::SetText(skinNameText, skin->skinName);
                }
    } else {
        metaui::SetActive(coinContainer, true);
        metaui::SetActive(skinContainer, false);
        metaui::SetText(coinRewardCounter, std::to_string(coinReward));
    }
}

}  // namespace game
