/*
 * Builds the box cells once in Awake, deals content into those same cells at each Show, and then
 * redraws the key state. Paying a prize is left to the cell that was pressed; this class decides
 * which cell holds the best prize and words the odds. The key count lives in the player profile,
 * and while the component is enabled InitKeys is subscribed to the key-change event, so a redraw
 * needs no direct call from whoever changes the keys.
 */
#include "game/ui/meta/BoxesPanelController.h"

#include "engine/PrefabRegistry.h"
#include "engine/Scene.h"
#include "game/audio/SoundEvent.h"
#include "game/core/GameStorage.h"
#include "game/profile/PlayerStorage.h"
#include "game/profile/Saturate.h"
#include "game/profile/SkinStorage.h"
#include "game/services/ADS.h"
#include "game/ui/framework/UIController.h"
#include "game/ui/meta/BoxCellController.h"
#include "game/ui/meta/MetaUi.h"

namespace game {

void BoxesPanelController::Init() { UIController::InterfacePanels.push_back(this); }

void BoxesPanelController::OnDestroy() { UIController::Unregister(this); }

void BoxesPanelController::Awake() {
    Init();
    metaui::Wire(closePanelButton, [this] {
        if (soundEventSO) soundEventSO->ButtonsClickSound();
        UIController::ShowUIPanelAloneAction.Raise(game::UIPanelType::Main);
    });
    metaui::Wire(addKeyADSButton, [this] {
        if (soundEventSO) soundEventSO->ButtonsClickSound();
        // With nobody subscribed to show a video the press ends here, after the click sound, and
        // no keys are given.
        if (ADS::ShowRewardedAction.Empty()) return;
        // The reward callback may run after this panel is gone, so it holds a Ref it can test
        // instead of a bare this.
        engine::Ref<BoxesPanelController> self(this);
        ADS::ShowRewardedAction.Raise(PlacementType::rwd_add_3_keys, [self] {
            if (self) self->AddKeysForADS();
        });
    });
    for (int i = 0; i < boxesCount; ++i) {
        engine::GameObject* cell =
            scene().prefabs().Instantiate(boxCellPrefab, gridContainer ? &gridContainer->transform() : nullptr);
        if (!cell) continue;
        // A template without a BoxCellController adds nothing to boxCells, so later code counts
        // boxCells and not boxesCount.
        if (auto* c = cell->GetComponent<BoxCellController>()) boxCells.emplace_back(c);
    }
}

void BoxesPanelController::OnEnable() { Currency::ChangeKeyAction.Subscribe(this, &BoxesPanelController::InitKeys); }

void BoxesPanelController::OnDisable() { Currency::ChangeKeyAction.Unsubscribe(this, &BoxesPanelController::InitKeys); }

void BoxesPanelController::Show() {
    metaui::SetActive(panelContainer, true);
    // Cells come before keys: InitKeys asks AnyClosedBox whether to offer more keys, and that must
    // see the newly closed boxes.
    InitCells();
    InitKeys();
}

void BoxesPanelController::Hide() { metaui::SetActive(panelContainer, false); }

void BoxesPanelController::InitCells() {
    // Each box starts as Normal, then one is overwritten below, so two best prizes can never be
    // dealt.
    for (auto& cell : boxCells)
        if (cell) cell->Init(BoxType::Normal, HeroType::None, SkinType::None);
    // An empty list has no valid index to draw. Without a profile the boxes stay Normal and the
    // best-prize header is left as it was.
    if (boxCells.empty() || !playerStorageSO) return;
    const std::optional<PlayerHero> prize = playerStorageSO->GetSkinToBox();
    const int index = scene().random().Range(0, static_cast<int>(boxCells.size()));
    BoxCellController* best = boxCells[static_cast<std::size_t>(index)].Get();
    // Both tests are needed, because front() below must not be called on an empty skin list.
    const bool skinPrize = prize.has_value() && !prize->heroSkins.empty();
    if (!skinPrize) {
        if (best) best->Init(BoxType::Improved, HeroType::None, SkinType::None);
        metaui::SetActive(coinsBestPrize, true);
        metaui::SetActive(skinBestPrize, false);
    } else {
        const HeroType hero = prize->heroType;
        const SkinType skin = prize->heroSkins.front().skinType;
        if (best) best->Init(BoxType::Hero, hero, skin);
        metaui::SetActive(coinsBestPrize, false);
        metaui::SetActive(skinBestPrize, true);
        if (skinStorageSO && skinIcon)
            if (const Hero* h = skinStorageSO->GetHeroByType(hero))
                if (const Skin* s = h->GetSkin(skin)) skinIcon->sprite = s->skinIcon;
    }
    metaui::SetText(oddsText, OddsDescription(skinPrize));
}

std::string BoxesPanelController::OddsDescription(bool skinPrize) const {
    const int boxes = static_cast<int>(boxCells.size());
    GameBaseParameters defaults;
    const GameBaseParameters& p = gameStorageSO ? gameStorageSO->GameBaseParameters() : defaults;
    const int low = p.NormaBoxReward();
    // The largest step count is one less than NormalRewardRand. With a base of 50, a step of 10
    // and a rand of 5 the top is 50 + 10 * 4 = 90, so the line reads "50-90"; a multiplier of 3
    // makes the best prize "150-270 coins". A rand of 0 or 1 gives a single number.
    const int high =
        SaturatingAdd(p.NormaBoxReward(),
                      SaturatingMul(p.NormalRewardStep(), p.NormalRewardRand() > 0 ? p.NormalRewardRand() - 1 : 0));
    auto range = [](int a, int b) { return a == b ? std::to_string(a) : std::to_string(a) + "-" + std::to_string(b); };
    const std::string best =
        skinPrize ? "a new skin"
                  : range(SaturatingMul(p.XMultiplayer(), low), SaturatingMul(p.XMultiplayer(), high)) + " coins";
    return "1 of " + std::to_string(boxes) + " boxes holds the best prize (" + best + "); the other " +
           std::to_string(boxes > 0 ? boxes - 1 : 0) + " pay " + range(low, high) + " coins each, equally likely.";
}

bool BoxesPanelController::AnyClosedBox() const {
    for (const auto& cell : boxCells)
        if (cell && cell->IsAvailable()) return true;
    return false;
}

void BoxesPanelController::InitKeys() {
    if (!gameObject()->activeInHierarchy() || !playerStorageSO) return;
    const int keys = playerStorageSO->ConcretePlayer().currency.collectedKey;
    for (std::size_t i = 0; i < keyIconImage.size(); ++i)
        metaui::SetSprite(keyIconImage[i], static_cast<int>(i) < keys ? yesKeySprite : noKeySprite);
    // A video is offered only when the keys have run out and a closed box is left to spend new
    // ones on.
    metaui::SetButtonShown(addKeyADSButton, keys == 0 && AnyClosedBox());
    // The panel can't be closed by its button while keys remain.
    metaui::SetButtonShown(closePanelButton, keys == 0);
}

void BoxesPanelController::AddKeysForADS() {
    if (!playerStorageSO) return;
    const int count = gameStorageSO ? gameStorageSO->GameBaseParameters().KeyForADSCount() : 3;
    playerStorageSO->ConcretePlayer().currency.AddKey(count);
    // Only the profile is changed and saved here; the key pictures follow through ChangeKeyAction.
    playerStorageSO->SavePlayer();
}

}  // namespace game
