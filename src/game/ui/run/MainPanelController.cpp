/*
 * Fills the menu from the player's profile each time it is shown and keeps its decorations moving
 * until it is hidden. Awake records the resting places that the later motions return to, and
 * OnEnable ties the menu to the preview event, whose handler asks for this panel by type. Show
 * repaints the icons and progress first and then starts the motions, because the shop highlight
 * depends on the icon state just computed. Hide stops the motions and puts back what they changed,
 * so the next Show starts from rest.
 */
#include "game/ui/run/MainPanelController.h"

#include <cmath>

#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/audio/SoundEvent.h"
#include "game/core/DependencyContainer.h"
#include "game/core/GameStorage.h"
#include "game/core/Observer.h"
#include "game/player/PlayerBehaviour.h"
#include "game/profile/PlayerStorage.h"
#include "game/profile/PlayerTask.h"
#include "game/profile/Saturate.h"
#include "game/profile/SkinStorage.h"
#include "game/ui/framework/UIController.h"
#include "game/ui/framework/UIInfoPanelController.h"
#include "game/ui/framework/UiMotion.h"
#include "game/ui/run/UiGDRP.h"
#include "tween/Tweens.h"

namespace game {

namespace {
// The step in the shown world number for each complete pass; it has to match the number of
// worldType values, or the numbers would repeat or skip.
constexpr int kWorldTypeCount = 3;
}

float MainPanelController::TimeToInteractUI() const {
    return gameStorageSO ? gameStorageSO->GameBaseParameters().TimeToInteractUI() : 0.3f;
}

void MainPanelController::Init() { UIController::InterfacePanels.push_back(this); }

void MainPanelController::Awake() {
    // Read before OnEnable overwrites the height; ShowMotion slides the button back to this value.
    if (playButtonRect) startYPlayButton = playButtonRect->anchoredPosition.y;
    Init();
    Wire(shopButton, UIPanelType::Shop);
    Wire(keyBoxButton, UIPanelType::Boxes);
    Wire(taskButton, UIPanelType::Tasks);
    shopSequence.icon = shopAhtungIcon;
    keySequence.icon = keyAhtungIcon;
    taskSequence.icon = taskAhtungIcon;
    // Shakes are offsets from this stored position, not from the current one, so repeated shakes
    // cannot make an icon drift.
    for (IconShakes* s : {&shopSequence, &keySequence, &taskSequence})
        if (s->icon)
            if (auto* rt = s->icon->GetComponent<engine::RectTransform>()) s->home = rt->anchoredPosition;
    if (dragArea) {
        dragArea->onDrag.RemoveAllListeners();
        dragArea->onDrag.AddListener([this](const engine::PointerEventData& e) { OnDrag(e); });
    }
    // Taken before any fade has touched the image, so StopHighlight can restore it.
    if (hightLight)
        if (auto* image = hightLight->gameObject()->GetComponent<engine::Image>()) highlightAlpha_ = image->color.a;
}

void MainPanelController::Wire(const engine::Ref<engine::Button>& button, game::UIPanelType target) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this, target] {
        if (soundEventSO) soundEventSO->ButtonsClickSound();
        UIController::ShowUIPanelAloneAction.Raise(target);
    });
}

void MainPanelController::OnEnable() {
    // An absolute height despite the field's name: the button waits here until ShowMotion raises
    // it to startYPlayButton.
    if (playButtonRect) playButtonRect->anchoredPosition.y = deltaYPlayeButton;
    Observer::GamePreview.Subscribe(this, &MainPanelController::ShowMainPanel);
    // Added on every enable, so OnDisable has to clear it; otherwise one tap after a second enable
    // would start the level twice.
    if (tapToPlayButton) tapToPlayButton->onClick.AddListener([this] { TapToPlay(); });
    PlayerTask::TaskProgressAction.Subscribe(this, &MainPanelController::OnTaskProgress);
}

void MainPanelController::OnDisable() {
    Observer::GamePreview.Unsubscribe(this, &MainPanelController::ShowMainPanel);
    if (tapToPlayButton) tapToPlayButton->onClick.RemoveAllListeners();
    PlayerTask::TaskProgressAction.Unsubscribe(this, &MainPanelController::OnTaskProgress);
    cancellationToken.Cancel();
}

void MainPanelController::OnDestroy() {
    cancellationToken.Cancel();
    UIController::Unregister(this);
}

void MainPanelController::TapToPlay() {
    if (!dependencyContainerSO) return;
    if (PlayerBehaviour* hero = dependencyContainerSO->PlayerBehaviour.Get()) hero->StartLevel();
}

void MainPanelController::ShowMainPanel() { UIController::ShowUIPanelAloneAction.Raise(UIPanelType::Main); }

void MainPanelController::OnTaskProgress() { PrepareTasksContainer(); }

void MainPanelController::Show() {
    // Cleared first, so that without a hero OnDrag does nothing instead of using a pointer left
    // from an earlier showing.
    heroTransform = nullptr;
    if (dependencyContainerSO)
        if (PlayerBehaviour* hero = dependencyContainerSO->PlayerBehaviour.Get()) heroTransform = &hero->transform();
    if (heroTransform) heroTransform->SetLocalEulerAngles(startHeroRotation);
    if (panelContainer) panelContainer->SetActive(true);
    UIInfoPanelController::FillUserInfoPanelAction.Raise();
    SetBoostsPanelAction.Raise();
    PrepareTasksContainer();
    // Must come before the highlight check, which reads the active flag this call sets on the shop
    // icon.
    ShowBox();
    if (CanHighlightShop()) HighLightShop(hightLight);
    ShowWorldProgress();
    ShowMotion();
    // Cancelling ends the previous showing's loop and the reset readies the source for a new
    // token; without it the new loop would stop at its first check.
    cancellationToken.Cancel();
    cancellationToken.Reset();
    if (iconRoutine_) StopCoroutine(iconRoutine_);
    iconRoutine_ = StartCoroutine(IconAnimation(cancellationToken.Token()));
    if (playerStorageSO && !playerStorageSO->ConcretePlayer().isGDRPUsed) UiGDRP::DisplayStatusAction.Raise(true);
}

void MainPanelController::Hide() {
    // Killed before the height is set, or a slide still under way would move the button again.
    motion::Kill(*this, playMotion_);
    if (playButtonRect) playButtonRect->anchoredPosition.y = deltaYPlayeButton;
    // Cancelling the token only stops new shakes from being queued; the ones already running have
    // to be ended here.
    CompleteShakes(keySequence);
    CompleteShakes(shopSequence);
    CompleteShakes(taskSequence);
    cancellationToken.Cancel();
    StopHighlight();
    if (panelContainer) panelContainer->SetActive(false);
}

void MainPanelController::PrepareTasksContainer() {
    if (!taskAhtungIcon || !playerStorageSO) return;
    taskAhtungIcon->SetActive(playerStorageSO->IsReadyTask());
}

void MainPanelController::ShowBox() {
    if (!playerStorageSO) return;
    const Player& p = playerStorageSO->ConcretePlayer();
    const int keys = p.currency.CollectedKey();
    const int maxKeys = gameStorageSO ? gameStorageSO->GameBaseParameters().MaxKeyCount() : 3;
    if (keyAhtungIcon) keyAhtungIcon->SetActive(keys >= maxKeys);
    bool heroAffordable = false;
    if (skinStorageSO) {
        for (const auto& hero : skinStorageSO->Heroes()) {
            // Only heroes the player does not own yet can raise the shop icon.
            if (p.GetPalyerHeroByType(hero.heroType)) continue;
            if (hero.heroCosthard <= p.currency.Hard()) {
                heroAffordable = true;
                break;
            }
        }
    }
    if (shopAhtungIcon) shopAhtungIcon->SetActive(heroAffordable || EnoughCoinsToBuySkin());
    if (keyBoxButton) keyBoxButton->interactable = keys >= maxKeys;
    // With 2 keys and three icons the sprites are key, key, lock; keys beyond the number of icons
    // are not drawn.
    for (std::size_t i = 0; i < keyIconImage.size(); ++i)
        if (keyIconImage[i]) keyIconImage[i]->sprite = static_cast<int>(i) < keys ? yesKeySprite : noKeySprite;
}

// Looks only at missing skins of heroes already owned, each priced against the balance of its own
// currency. A price equal to the balance counts as enough.
bool MainPanelController::EnoughCoinsToBuySkin() const {
    if (!playerStorageSO || !skinStorageSO) return false;
    const Player& p = playerStorageSO->ConcretePlayer();
    for (const auto& owned : p.playerAvailableHeroes) {
        const auto* hero = skinStorageSO->GetHeroByType(owned.heroType);
        // An owned hero that the skin storage does not list is skipped.
        if (!hero) continue;
        for (const auto& skin : hero->heroSkins) {
            bool has = false;
            for (const auto& s : owned.heroSkins) has = has || s.skinType == skin.skinType;
            if (has) continue;
            if (skin.currencyType == CurrencyType::SoftCoin && skin.skinCost <= p.currency.Soft()) return true;
            if (skin.currencyType == CurrencyType::HardCoin && skin.skinCost <= p.currency.Hard()) return true;
        }
    }
    return false;
}

void MainPanelController::ShowWorldProgress() {
    if (!playerStorageSO) return;
    const Player& p = playerStorageSO->ConcretePlayer();
    const int maxLevels = gameStorageSO ? gameStorageSO->GameBaseParameters().MaxLevelCountInWorld() : 20;
    // Worlds are numbered on across passes: 2 complete passes and a worldType of 1 give 2 * 3 + 1
    // + 1 = 8.
    const int world =
        SaturatingAdd(SaturatingMul(p.numberOfCompletePasses, kWorldTypeCount), static_cast<int>(p.worldType) + 1);
    if (worldNameText) worldNameText->text = worldPrefixString + " " + std::to_string(world);
    // Level 5 of 20 fills 0.25; a level count of zero leaves the bar empty instead of dividing by
    // zero.
    if (worldProgressFill)
        worldProgressFill->fillAmount =
            maxLevels != 0 ? static_cast<float>(p.playerCurrentLevel) / static_cast<float>(maxLevels) : 0.f;
    if (levelText)
        levelText->text =
            levelPrefixString + std::to_string(p.playerCurrentLevel) + levelSeparatorString + std::to_string(maxLevels);
}

void MainPanelController::ShowMotion() {
    // Ends the previous slide, so two never write the same height.
    motion::Kill(*this, playMotion_);
    playMotion_ =
        motion::AnchoredY(*this, playButtonRect, startYPlayButton, TimeToInteractUI(), [this] { playMotion_ = 0; });
}

void MainPanelController::OnDrag(const engine::PointerEventData& e) {
    if (!heroTransform) return;
    // Only mostly horizontal drags turn the hero: a delta of (5, 3) does, (4, 4) does not.
    if (std::abs(e.delta.x) <= std::abs(e.delta.y)) return;
    // Each drag event turns by the same amount however long the delta is; only its sign matters.
    if (auto* hero = heroTransform->gameObject()->GetComponent<PlayerBehaviour>())
        hero->TurnOnStage(e.delta.x > 0 ? -touchSensitivity : touchSensitivity);
}

engine::Routine MainPanelController::IconAnimation(engine::CancellationToken token) {
    while (!token.IsCancellationRequested()) {
        // Each icon visible in the hierarchy has a 0.3 chance per round of getting one more shake.
        for (IconShakes* s : {&shopSequence, &keySequence, &taskSequence})
            if (s->icon && s->icon->activeInHierarchy() && motion::Looks(*this).Range(0.f, 1.f) < 0.3f) QueueShake(*s);
        // Despite its name, shakeFrequency is the pause between rounds in seconds, cut to whole
        // milliseconds: 1.0 waits one second.
        const int ms = static_cast<int>(shakeFrequency * 1000.f);
        co_await engine::WaitForSeconds{static_cast<float>(ms) / 1000.f};
    }
}

void MainPanelController::QueueShake(IconShakes& s) {
    ++s.queued;
    // One runner per icon works through the count, so overlapping requests queue up instead of
    // fighting over the same transform.
    if (!s.runner) s.runner = StartCoroutine(RunShakes(&s));
}

// A rotation shake then a position shake per queued round, fading out, back home after each.
engine::Routine MainPanelController::RunShakes(IconShakes* s) {
    auto* rt = s->icon ? s->icon->GetComponent<engine::RectTransform>() : nullptr;
    engine::Ref<engine::RectTransform> rect = rt;
    const glm::vec2 home = s->home;
    const float d = TimeToInteractUI();
    constexpr int kVibrato = 10;
    while (s->queued > 0 && rect) {
        // The first leg turns the icon and the second moves it, each lasting the interaction time.
        for (int leg = 0; leg < 2 && rect; ++leg) {
            double start = time().time;
            while (rect && time().time - start < d) {
                const float k = static_cast<float>((time().time - start) / d);
                const float fade = 1.f - k;
                // The phase runs to 10 pi, five full swings per leg. At k = 0.05 the sine is 1 and
                // the fade 0.95, so a power of 15 gives 14.25 degrees.
                const float wave = engine::math::Sin(k * kVibrato * 3.14159265f);
                if (leg == 0)
                    rect->transform().SetLocalEulerAngles(glm::vec3(0.f, 0.f, shakePower * fade * wave));
                else
                    rect->anchoredPosition =
                        home + glm::vec2(shakePower * fade * wave, shakePower * 0.5f * fade * wave);
                co_await engine::NextFrame{};
            }
            // The last frame seldom falls exactly on the end of a leg, so the rest pose is set
            // outright. The icon may also have gone during the wait, hence the new check.
            if (rect) {
                rect->transform().SetLocalEulerAngles(glm::vec3(0.f));
                rect->anchoredPosition = home;
            }
        }
        --s->queued;
    }
    // Drops rounds left over when the icon is gone, and clears the id so that QueueShake can start
    // a new runner.
    s->queued = 0;
    s->runner = 0;
}

// A stopped routine never reaches its own last lines, so its id, the icon's pose and the count are
// reset here.
void MainPanelController::CompleteShakes(IconShakes& s) {
    if (s.runner) {
        StopCoroutine(s.runner);
        s.runner = 0;
        if (s.icon)
            if (auto* rt = s.icon->GetComponent<engine::RectTransform>()) {
                rt->transform().SetLocalEulerAngles(glm::vec3(0.f));
                rt->anchoredPosition = s.home;
            }
    }
    s.queued = 0;
}

// More than a query: when the shop icon is off, it also hides the highlight.
bool MainPanelController::CanHighlightShop() {
    if (shopAhtungIcon && shopAhtungIcon->activeSelf()) return true;
    if (hightLight) hightLight->gameObject()->SetActive(false);
    return false;
}

void MainPanelController::HighLightShop(const engine::Ref<engine::RectTransform>& rect) {
    if (!rect) return;
    // Each showing of the menu starts afresh rather than piling tweens on the last ones.
    auto* image = rect->gameObject()->GetComponent<engine::Image>();
    // The panel's own highlight is returned to its stored look, so its yoyo tweens start from the
    // same values at every showing. For another rectangle no look is stored, and only its tweens
    // are killed.
    if (rect == hightLight) {
        StopHighlight();
    } else {
        tween::KillTweensOf(rect->transform());
        if (image) tween::KillTweensOf(*image);
    }
    rect->gameObject()->SetActive(true);
    const float turn = motion::Looks(*this).Range(6.f, 10.f);
    // A full turn ends in the orientation it began with, so restarting the loop shows no jump.
    tween::LocalRotate(rect->transform(), glm::vec3(0.f, 0.f, 360.f), turn, tween::RotateMode::FastBeyond360)
        .SetEase(tween::Ease::Linear)
        .SetLoops(-1, tween::LoopType::Restart);
    const float breathe = motion::Looks(*this).Range(3.f, 10.f);
    tween::Scale(rect->transform(), glm::vec3(1.1f, 1.1f, 1.f), breathe)
        .SetEase(tween::Ease::Linear)
        .SetLoops(-1, tween::LoopType::Yoyo);
    if (image) tween::Fade(*image, 0.9f, 4.f).SetEase(tween::Ease::Linear).SetLoops(-1, tween::LoopType::Yoyo);
}

// The highlight's tweens loop without end, so they run until killed here. Each kill comes before
// the matching reset, or a live tween would overwrite the restored value.
void MainPanelController::StopHighlight() {
    if (!hightLight) return;
    engine::Transform& t = hightLight->transform();
    tween::KillTweensOf(t);
    t.localRotation = glm::quat(1.f, 0.f, 0.f, 0.f);
    t.localScale = glm::vec3(1.f);
    if (auto* image = hightLight->gameObject()->GetComponent<engine::Image>()) {
        tween::KillTweensOf(*image);
        image->color.a = highlightAlpha_;
    }
}

}  // namespace game
