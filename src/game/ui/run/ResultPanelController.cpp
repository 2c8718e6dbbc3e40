/*
 * Turns the end of a run into the result panel and handles what the player does there. GameWin and
 * GameLost lead to FillDataLayout(), which opens the run result in PlayerStorage, fills the texts,
 * picks the win or loss buttons and then banks the result. Rewarded videos come back through
 * RequestVideo() to multiply the reward, skip the level or grant a hero. Delayed buttons run as
 * routines whose ids are kept, so that the next result can cancel them.
 */
#include "game/ui/run/ResultPanelController.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "game/audio/SoundEvent.h"
#include "game/audio/SoundType.h"
#include "game/core/DependencyContainer.h"
#include "game/core/GameStorage.h"
#include "game/core/Observer.h"
#include "game/levels/CurrentLevel.h"
#include "game/player/PlayerBehaviour.h"
#include "game/profile/PlayerStorage.h"
#include "game/profile/SkinStorage.h"
#include "game/services/ADS.h"
#include "game/services/Metrica.h"
#include "game/ui/framework/UIController.h"
#include "game/ui/framework/UiMotion.h"

namespace game {

namespace {
void SetShown(const engine::Ref<engine::Button>& b, bool on) {
    if (b) b->gameObject()->SetActive(on);
}
void SetShown(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->text = s;
}
}  // namespace

const GameBaseParameters& ResultPanelController::Parameters() const {
    // Static because a reference to it is returned; a plain local would be gone by then.
    static const GameBaseParameters defaults{};
    return gameStorageSO ? gameStorageSO->GameBaseParameters() : defaults;
}

LevelOutcome ResultPanelController::Outcome() const {
    if (!currentLevelSO) return {};
    // Filled by position, so the order must match the fields of LevelOutcome. Without a current
    // level the caller gets a value-initialised outcome.
    return {currentLevelSO->IsBonus(), currentLevelSO->KeyIsPickUp(), currentLevelSO->LevelID};
}

int ResultPanelController::RunSoftCoins() const { return playerStorageSO ? playerStorageSO->LastRunResult().soft : 0; }

float ResultPanelController::TimeToInteractUI() const { return Parameters().TimeToInteractUI(); }

float ResultPanelController::TimeToShowHiddenButton() const { return Parameters().TimeToShowHiddenButton(); }

void ResultPanelController::Init() { UIController::InterfacePanels.push_back(this); }

void ResultPanelController::Awake() {
    Init();
    WireButton(adsRewardButton, &ResultPanelController::OnAdsRewardButton);
    WireButton(skipLevelButton, &ResultPanelController::OnSkipLevelButton);
    WireButton(getRewardButton, &ResultPanelController::OnGetRewardButton);
    // Close and continue both count as refusing the offered hero.
    WireButton(closeRewardContainerButton, &ResultPanelController::OnCloseReward);
    WireButton(continueButton, &ResultPanelController::OnCloseReward);
    WireButton(backButton, &ResultPanelController::OnBackButton);
    WireButton(nextLevelButton, &ResultPanelController::OnNextLevelButton);
    // Next and retry share one handler, which does not look at isWin.
    WireButton(retryLevelButton, &ResultPanelController::OnNextLevelButton);
}

void ResultPanelController::WireButton(const engine::Ref<engine::Button>& b, void (ResultPanelController::*action)()) {
    if (!b) return;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([this, action] {
        if (soundEventSO) soundEventSO->PlaySound(SoundType::ButtonClick);
        (this->*action)();
    });
}

void ResultPanelController::OnEnable() {
    Observer::GameWin.Subscribe(this, &ResultPanelController::ShowWinPanel);
    Observer::GameLost.Subscribe(this, &ResultPanelController::ShowLosePanel);
    // A duration of zero puts the panel at its off-screen offset, -1110 by default, from where
    // Show() slides it to 0.
    motion::AnchoredX(*this, rewardPanel, deltaXPanel, 0.f);
    SetShown(backButton, false);
    SetShown(adsRewardButton, false);
    SetShown(skipLevelButton, false);
}

void ResultPanelController::OnDisable() {
    Observer::GameWin.Unsubscribe(this, &ResultPanelController::ShowWinPanel);
    Observer::GameLost.Unsubscribe(this, &ResultPanelController::ShowLosePanel);
}

void ResultPanelController::OnDestroy() { UIController::Unregister(this); }

void ResultPanelController::Show() {
    if (panelContainer) panelContainer->SetActive(true);
    motion::Kill(*this, panelTween_);
    panelTween_ = motion::AnchoredX(*this, rewardPanel, 0.f, 2.f * TimeToInteractUI(), [this] { panelTween_ = 0; });
}

void ResultPanelController::Hide() {
    // The slide has to end before the panel is put back, or it would go on moving it towards 0.
    motion::Kill(*this, panelTween_);
    motion::AnchoredX(*this, rewardPanel, deltaXPanel, 0.f);
    if (panelContainer) panelContainer->SetActive(false);
}

void ResultPanelController::ShowWinPanel() {
    // Asked before the win is banked: the gate looks at the level just played.
    const bool askRate = playerStorageSO && playerStorageSO->PlayerCanRate();
    FillDataLayout(true);
    UIController::ShowUIPanelAloneAction.Raise(UIPanelType::LevelResult);
    if (askRate) UIController::ShowUIPanelAlongAction.Raise(UIPanelType::RateUs);
}

void ResultPanelController::ShowLosePanel() {
    UIController::ShowUIPanelAloneAction.Raise(UIPanelType::LevelResult);
    FillDataLayout(false);
}

void ResultPanelController::FillDataLayout(bool win) {
    if (!playerStorageSO) return;
    // Reveals left over from an earlier result must not uncover this one's buttons early.
    StopReveals();
    // All five buttons start hidden. A win then shows the video button at once and next and back
    // after a delay; a loss does the same with skip, retry and back.
    SetShown(backButton, false);
    SetShown(adsRewardButton, false);
    SetShown(skipLevelButton, false);
    SetShown(nextLevelButton, false);
    SetShown(retryLevelButton, false);
    const Player& p = playerStorageSO->ConcretePlayer();
    SetText(nameLevel, levelString + std::to_string(p.playerCurrentLevel));
    // The world type counts from zero and the label from one: value 0 reads "World 1".
    SetText(nameWorld, worldString + std::to_string(static_cast<int>(p.worldType) + 1));
    // Opened before anything is shown, as the soft coin text is read from it, and banked only at
    // the end of either branch.
    const RunResult& result = playerStorageSO->OpenRunResult(Parameters(), win, Outcome());
    SetText(softCoins, coinPrefix + std::to_string(result.soft));
    isWin = win;
    const bool hasKey = currentLevelSO && static_cast<bool>(currentLevelSO->key);
    // A level with a key starts out as missed with "x0"; only the win branch below can change
    // that, so a loss shows the key as missed even if it was picked up.
    if (!hasKey) {
        if (keyImage) keyImage->gameObject()->SetActive(false);
        SetText(keyAmount, "");
    } else {
        if (keyImage) {
            keyImage->gameObject()->SetActive(true);
            keyImage->sprite = missedKey;
        }
        SetText(keyAmount, coinZero);
    }
    // A loss shows no hard coins and no hero progress, and is banked here because the function
    // returns early.
    if (!win) {
        SetText(hardCoins, coinZero);
        ChangeLayoutLoseLevel();
        SetShown(rewardContainer, false);
        SetShown(percentContainer, false);
        playerStorageSO->BankRunResult(Parameters());
        return;
    }
    SetText(hardCoins, coinPrefix + std::to_string(p.currency.HardTemp()));
    ChangeLayoutWinLevel();
    if (hasKey) {
        const bool picked = currentLevelSO->KeyIsPickUp();
        if (keyImage) keyImage->sprite = picked ? collectedKey : missedKey;
        SetText(keyAmount, picked ? coinOne : coinZero);
    }
    ShowRewardContainer();
    // Banked after the offer: the hero it draws for the progress bar is saved with the result.
    playerStorageSO->BankRunResult(Parameters());
}

void ResultPanelController::ChangeLayoutWinLevel() {
    if (statusBar) statusBar->sprite = winLevelSprite;
    SetText(statusBarText, winString);
    SetShown(adsRewardButton, true);
    if (nextLevelButton) Reveal(nextLevelButton->gameObject());
    backTween_ = StartCoroutine(ShowBackButton());
}

void ResultPanelController::ChangeLayoutLoseLevel() {
    if (statusBar) statusBar->sprite = lostLevelSprite;
    SetText(statusBarText, loseString);
    SetShown(skipLevelButton, true);
    if (retryLevelButton) Reveal(retryLevelButton->gameObject());
    backTween_ = StartCoroutine(ShowBackButton());
}

// Clears its own id once the wait is over, so StopReveals() has only a pending wait to stop.
engine::Routine ResultPanelController::ShowBackButton() {
    co_await engine::WaitForSeconds{TimeToShowHiddenButton()};
    backTween_ = 0;
    SetShown(backButton, true);
}

// Ids of finished reveals stay in the list until StopReveals() empties it.
void ResultPanelController::Reveal(engine::Ref<engine::GameObject> obj) {
    reveals_.push_back(StartCoroutine(ShowObjWithDelay(obj, TimeToShowHiddenButton())));
}

void ResultPanelController::StopReveals() {
    for (engine::RoutineId id : reveals_) StopCoroutine(id);
    reveals_.clear();
    if (backTween_) StopCoroutine(backTween_);
    backTween_ = 0;
}

// The object is taken by value because the routine outlives the call that started it. Time is
// added before each wait, so a delay of 1 with frames of 0.25 passes after four frames; a delay of
// 0 shows the object without waiting.
engine::Routine ResultPanelController::ShowObjWithDelay(engine::Ref<engine::GameObject> obj, float delay) {
    delayed = 0.f;
    while (delayed < delay) {
        delayed += time().deltaTime;
        co_await engine::NextFrame{};
    }
    if (obj) obj->SetActive(true);
}

// Runs for a new win and again from HideReward(), so it first hides both containers and then
// rebuilds them from the current profile.
void ResultPanelController::ShowRewardContainer() {
    if (!playerStorageSO) return;
    SetShown(rewardContainer, false);
    SetShown(percentContainer, false);
    const RewardOffer offer = playerStorageSO->RunResultOffer(Parameters());
    SetText(rewartText, coinPrefix + std::to_string(offer.amount));
    // The prefix goes in front of the amount but behind the multiplier: 50 coins with a multiplier
    // of 2 read "x50" and "2x".
    SetText(xMultipayerText, std::to_string(offer.multiplier) + coinPrefix);
    if (currencyIcon) currencyIcon->sprite = offer.currency == CurrencyType::HardCoin ? hardSprite : softSprite;
    if (playerStorageSO->PlayerCanEarnReward()) ShowProgress();
}

void ResultPanelController::ShowProgress() {
    if (!playerStorageSO) return;
    SetShown(percentContainer, true);
    if (rewardFillImage) rewardFillImage->fillAmount = 0.f;
    const Player& p = playerStorageSO->ConcretePlayer();
    const int goal = Parameters().ExpCountToNewReward();
    // A goal of zero or less counts as reached, which also avoids the division. With 3 of 8 points
    // the ratio is 0.375, and lround turns 37.5 into "38%".
    const float ratio = goal > 0 ? static_cast<float>(p.playerExp) / static_cast<float>(goal) : 1.f;
    SetText(rewardProgressText, std::to_string(static_cast<int>(std::lround(ratio * 100.f))) + "%");
    motion::Kill(*this, fillTween_);
    fillTween_ = motion::Fill(*this, rewardFillImage, ratio, TimeToInteractUI(), [this, goal] {
        fillTween_ = 0;
        // The experience is read again when the bar stops, and the hero is offered only if it has
        // reached the goal.
        if (playerStorageSO && playerStorageSO->ConcretePlayer().playerExp >= goal) ShowReward();
    });
}

// Needs playerStorageSO to be set; the fill callback tests it before calling. If the hero is not
// found, the icon and name keep their earlier values.
void ResultPanelController::ShowReward() {
    const Player& p = playerStorageSO->ConcretePlayer();
    if (skinStorageSO)
        if (const auto* hero = skinStorageSO->GetHeroByType(p.CurrentHeroInProgress())) {
            if (rewardIcon) rewardIcon->sprite = hero->heroIcon;
            SetText(rewardHeroName, hero->heroName);
        }
    SetShown(rewardContainer, true);
    if (getRewardButton) getRewardButton->interactable = true;
    engine::Ref<engine::Graphic> bg(rewardContainerBackground.Get());
    // The background is made transparent with no duration, and the fade to the normal colour
    // starts from that step's callback, so the two cannot run out of order.
    motion::Color(*this, bg, transparentBackColor, 0.f,
                  [this, bg] { motion::Color(*this, bg, normalBackColor, TimeToInteractUI()); });
    // The video button is usable at once, while the way to decline appears only after the delay.
    if (continueButton) Reveal(continueButton->gameObject());
}

void ResultPanelController::HideReward(bool refused) {
    if (!playerStorageSO) return;
    engine::Ref<engine::GameObject> container = rewardContainer;
    motion::Color(*this, engine::Ref<engine::Graphic>(rewardContainerBackground.Get()), transparentBackColor,
                  TimeToInteractUI(), [container] {
                      if (container) container->SetActive(false);
                  });
    Player& p = playerStorageSO->ConcretePlayer();
    const HeroType hero = p.CurrentHeroInProgress();
    auto& refusedList = p.PlayerRefusedHeroes();
    // The search keeps a hero from being listed twice.
    if (refused && std::find(refusedList.begin(), refusedList.end(), hero) == refusedList.end()) {
        refusedList.push_back(hero);
        // Progress starts over, so the refresh below shows 0% for a positive goal instead of
        // offering a hero again.
        p.playerExp = 0;
    }
    ShowRewardContainer();
    // A hero taken or refused is kept at once, as the result is.
    playerStorageSO->SavePlayer();
}

void ResultPanelController::RequestVideo(int placement, void (ResultPanelController::*onReward)()) {
    // With nobody to show a video the press does nothing and no reward is given.
    if (ADS::ShowRewardedAction.Empty()) return;
    // The video can end after the panel is gone, so the callback holds a Ref and tests it instead
    // of relying on a bare this.
    engine::Ref<ResultPanelController> self(this);
    ADS::ShowRewardedAction.Raise(static_cast<PlacementType>(placement), [self, onReward] {
        if (self) (self.Get()->*onReward)();
    });
}

void ResultPanelController::OnAdsRewardButton() {
    RequestVideo(static_cast<int>(PlacementType::rwd_x2_money), &ResultPanelController::IncreaseReward);
}

void ResultPanelController::OnSkipLevelButton() {
    RequestVideo(static_cast<int>(PlacementType::rwd_skip_level), &ResultPanelController::SkipCurrentLevel);
}

void ResultPanelController::OnGetRewardButton() {
    RequestVideo(static_cast<int>(PlacementType::rwd_get_new_hero), &ResultPanelController::PlayerEarnHeroForADS);
}

void ResultPanelController::OnCloseReward() { HideReward(true); }

// Goes back to the menu without starting a level; the result was banked when it was shown.
void ResultPanelController::OnBackButton() {
    Observer::GamePreview.Raise();
    Observer::SetDefaults.Raise();
}

void ResultPanelController::OnNextLevelButton() {
    // Raised before StartLevel(), so the reset comes ahead of the new run and not during it.
    Observer::SetDefaults.Raise();
    StartNextRun();
}

void ResultPanelController::StartNextRun() {
    // Without a container or a hero in it, no run is started.
    if (dependencyContainerSO)
        if (PlayerBehaviour* hero = dependencyContainerSO->PlayerBehaviour.Get()) hero->StartLevel();
}

void ResultPanelController::IncreaseReward() {
    if (!playerStorageSO) return;
    // Hidden before paying, so the same result does not offer the video again.
    SetShown(adsRewardButton, false);
    // If the storage declines to multiply, the shown amounts stay as they are.
    if (!playerStorageSO->MultiplyRunResult(Parameters())) return;
    // Read after multiplying, so the text shows the raised amount: hard coins on a bonus level,
    // soft coins on others.
    const RunResult& result = playerStorageSO->LastRunResult();
    if (result.level.bonus)
        SetText(hardCoins, coinPrefix + std::to_string(playerStorageSO->ConcretePlayer().currency.HardTemp()));
    else
        SetText(softCoins, coinPrefix + std::to_string(result.soft));
}

void ResultPanelController::SkipCurrentLevel() {
    SetShown(skipLevelButton, false);
    // Set before SkipLevel is raised, so its listeners already find the level marked as skipped.
    if (currentLevelSO) currentLevelSO->EndType = LevelResult::skipped;
    isWin = true;
    Observer::SkipLevel.Raise();
    // The skip is settled in the profile before the reset and the next run.
    if (playerStorageSO) playerStorageSO->SkipRunResult(Parameters());
    Observer::SetDefaults.Raise();
    StartNextRun();
}

void ResultPanelController::PlayerEarnHeroForADS() {
    if (!playerStorageSO) return;
    Player& p = playerStorageSO->ConcretePlayer();
    // Kept in a local so that the unlock, the report and the selection all name the same hero.
    const HeroType hero = p.CurrentHeroInProgress();
    p.AddHeroOrSkin(hero, UnlockType::random_ads, SkinType::Alpha);
    Metrica::SkinUnlock(hero, SkinType::Alpha, UnlockType::random_ads);
    playerStorageSO->SelectHero(hero, SkinType::Alpha, true);
    Observer::SetDefaults.Raise();
    // Its listener refuses the hero in progress, which no longer fits once the hero is earned.
    SetShown(continueButton, false);
    // Passing false keeps the hero off the refused list; the profile is still saved there.
    HideReward(false);
}

}  // namespace game
