/*
 * Drives the currency bar of the menus, the settings window opened from it and the coins that fly
 * to the soft coin counter. The bar follows the panel switcher: a panel shown alone slides it in
 * with fresh amounts or slides it out. Settings are edited in a set of local flags, filled from
 * the profile whenever the window opens and written back by the save button alone. A money
 * animation scatters pooled coins and runs one coroutine per coin; a landing coin starts the
 * counter's pulse, which starts the shake. These coroutines share one cancellation token,
 * cancelled on disable and on destroy.
 */
#include "game/ui/framework/UIInfoPanelController.h"

#include <string>

#include "engine/PrefabRegistry.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/audio/SoundEvent.h"
#include "game/core/GameStorage.h"
#include "game/profile/PlayerStorage.h"
#include "game/ui/framework/UIController.h"
#include "game/ui/framework/UiMotion.h"

namespace game {

// Base duration, in seconds, from which the bar's slides, the coin flights, the pulse and the
// shake derive their times; 0.3 without a game storage.
float UIInfoPanelController::TimeToInteractUI() const {
    return gameStorageSO ? gameStorageSO->GameBaseParameters().TimeToInteractUI() : 0.3f;
}

void UIInfoPanelController::Click() {
    if (soundEventSO) soundEventSO->ButtonsClickSound();
}

void UIInfoPanelController::Awake() {
    // Read before the closing call below starts shrinking the container; taken later, the window
    // would open to a wrong size.
    if (settingsContainer) containerScale = settingsContainer->transform().localScale;
    SettingsDisplayStatus(false);
    PrepareButtons();
    PrepareAnims();
}

// Begins with the bar sliding out, so it stays away until a panel that wants it is announced.
// Panels shown along raise another event and leave the bar as it is.
void UIInfoPanelController::OnEnable() {
    Hide();
    FillUserInfoPanelAction.Subscribe(this, &UIInfoPanelController::FillUserInfoPanel);
    UIController::ShowUIPanelAloneAction.Subscribe(this, &UIInfoPanelController::ReactPanel);
    ShowMoneyAnimationAction.Subscribe(this, &UIInfoPanelController::ShowAnimation);
}

// The switcher's event is static and outlives this component, so each subscription made in
// OnEnable is taken back here.
void UIInfoPanelController::OnDisable() {
    FillUserInfoPanelAction.Unsubscribe(this, &UIInfoPanelController::FillUserInfoPanel);
    UIController::ShowUIPanelAloneAction.Unsubscribe(this, &UIInfoPanelController::ReactPanel);
    ShowMoneyAnimationAction.Unsubscribe(this, &UIInfoPanelController::ShowAnimation);
    cancellationToken.Cancel();
}

void UIInfoPanelController::OnDestroy() { cancellationToken.Cancel(); }

void UIInfoPanelController::PrepareButtons() {
    auto wire = [this](const engine::Ref<engine::Button>& b, auto fn) {
        if (!b) return;
        // Clearing first keeps a second call from running an action twice per tap. It also removes
        // listeners added elsewhere, so other code should attach its own after Awake.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([this, fn] {
            Click();
            fn();
        });
    };
    wire(settingsButton, [this] { SettingsDisplayStatus(true); });
    wire(closeSettingsButton, [this] { SettingsDisplayStatus(false); });
    wire(saveButton, [this] {
        SetSettings();
        SettingsDisplayStatus(false);
    });
    // A toggle changes only the local flag behind the member pointer. The profile stays untouched
    // until SetSettings, so closing the window without saving drops the edits.
    auto wireToggle = [this](const engine::Ref<engine::Toggle>& t, bool UIInfoPanelController::*field) {
        if (!t) return;
        t->onValueChanged.RemoveAllListeners();
        t->onValueChanged.AddListener([this, field](bool on) {
            Click();
            this->*field = on;
        });
    };
    wireToggle(musicButton, &UIInfoPanelController::isMusicOn);
    wireToggle(soundButton, &UIInfoPanelController::isSoundOn);
    wireToggle(vibrationButton, &UIInfoPanelController::isVibrationOn);
    wireToggle(reduceFlashingButton, &UIInfoPanelController::isReduceFlashingOn);
    wireToggle(largerTextButton, &UIInfoPanelController::isLargerTextOn);
}

// Builds the coin pool once, hidden. It stops at the first failed instantiation, so the pool can
// hold fewer than animCount coins and ShowAnimation works with what is there.
void UIInfoPanelController::PrepareAnims() {
    if (!animContainer || animPrefab.empty()) return;
    for (int i = 0; i < animCount; ++i) {
        engine::GameObject* go = scene().prefabs().Instantiate(animPrefab, &animContainer->transform());
        if (!go) return;
        go->SetActive(false);
        animsList.emplace_back(go->GetComponent<engine::RectTransform>());
    }
}

void UIInfoPanelController::ReactPanel(UIPanelType type) {
    switch (type) {
        case UIPanelType::Shop:
        case UIPanelType::Main:
        case UIPanelType::Boxes:
        case UIPanelType::Tasks:
            Show();
            break;
        default:
            Hide();
            break;
    }
}

void UIInfoPanelController::Show() {
    // A slide out still running would switch the container off at its end, under the bar just
    // shown.
    motion::Kill(*this, panelTween);
    if (container) container->SetActive(true);
    FillUserInfoPanel();
    motion::AnchoredX(*this, panelContainer, 0.f, TimeToInteractUI());
}

void UIInfoPanelController::Hide() {
    motion::Kill(*this, panelTween);
    // The container is deactivated only when the slide ends, so the bar is seen leaving. Leaving
    // takes twice the base time: 0.6 seconds at the fallback 0.3, against 0.3 for coming in.
    engine::Ref<engine::GameObject> c = container;
    panelTween = motion::AnchoredX(*this, panelContainer, deltaXPanel, 2.f * TimeToInteractUI(), [this, c] {
        panelTween = 0;
        if (c) c->SetActive(false);
    });
}

void UIInfoPanelController::FillUserInfoPanel() {
    if (!playerStorageSO) return;
    const auto& currency = playerStorageSO->ConcretePlayer().currency;
    SetUICurrencyHard(currency.Hard());
    SetUICurrencySoft(currency.Soft());
}

void UIInfoPanelController::SetUICurrencyHard(int amount) {
    if (currencyHard) currencyHard->text = std::to_string(amount);
}

void UIInfoPanelController::SetUICurrencySoft(int amount) {
    if (currencySoft) currencySoft->text = std::to_string(amount);
}

// Opening grows the window from zero scale and reloads the flags from the profile. Closing removes
// the background at once but keeps the panel active until the shrink ends. The running tween is
// killed first, so a close cut short by an opening cannot hide the panel afterwards.
void UIInfoPanelController::SettingsDisplayStatus(bool active) {
    motion::Kill(*this, settingsTween_);
    if (active) {
        if (settingsContainer) settingsContainer->transform().localScale = glm::vec3(0.f);
        if (settingsPanel) settingsPanel->SetActive(true);
        if (backgroundImage) backgroundImage->gameObject()->SetActive(true);
        settingsTween_ = motion::Scale(*this, settingsContainer, containerScale, containerMoveSpeed);
        GetSettings();
        return;
    }
    if (backgroundImage) backgroundImage->gameObject()->SetActive(false);
    engine::Ref<engine::GameObject> panel = settingsPanel;
    settingsTween_ = motion::Scale(*this, settingsContainer, glm::vec3(0.f), containerMoveSpeed, [this, panel] {
        settingsTween_ = 0;
        if (panel) panel->SetActive(false);
    });
}

bool UIInfoPanelController::Calm() const { return playerStorageSO && playerStorageSO->ReduceFlashing(); }

void UIInfoPanelController::GetSettings() {
    if (!playerStorageSO) return;
    const Player& p = playerStorageSO->ConcretePlayer();
    // A toggle that changes runs its value-changed action, so the edited values follow.
    if (musicButton) musicButton->SetIsOn(p.isMusicOn);
    if (soundButton) soundButton->SetIsOn(p.isSoundOn);
    if (vibrationButton) vibrationButton->SetIsOn(p.isVibrationcOn);
    // Read back explicitly because a toggle already in the right position runs no action and would
    // leave an old flag. Without a toggle the profile's own value is taken, so saving writes it
    // back unchanged.
    isMusicOn = musicButton ? musicButton->isOn() : p.isMusicOn;
    isSoundOn = soundButton ? soundButton->isOn() : p.isSoundOn;
    isVibrationOn = vibrationButton ? vibrationButton->isOn() : p.isVibrationcOn;
    const bool calm = playerStorageSO->ReduceFlashing();
    if (reduceFlashingButton) reduceFlashingButton->SetIsOn(calm);
    isReduceFlashingOn = reduceFlashingButton ? reduceFlashingButton->isOn() : calm;
    const bool larger = playerStorageSO->LargerText();
    if (largerTextButton) largerTextButton->SetIsOn(larger);
    isLargerTextOn = largerTextButton ? largerTextButton->isOn() : larger;
}

void UIInfoPanelController::SetSettings() {
    if (!playerStorageSO) return;
    Player& p = playerStorageSO->ConcretePlayer();
    p.isSoundOn = isSoundOn;
    p.isVibrationcOn = isVibrationOn;
    p.isMusicOn = isMusicOn;
    // Only a change is the player's choice; an untouched toggle keeps following the system.
    if (isReduceFlashingOn != playerStorageSO->ReduceFlashing()) playerStorageSO->SetReduceFlashing(isReduceFlashingOn);
    if (isLargerTextOn != playerStorageSO->LargerText()) playerStorageSO->SetLargerText(isLargerTextOn);
    GetSettings();
}

void UIInfoPanelController::ShowAnimation(glm::vec3 position) {
    auto& rnd = motion::Looks(*this);
    const engine::CancellationToken token = cancellationToken.Token();
    for (auto& image : animsList) {
        if (!image) continue;
        // At the fallback 0.3 each coin flies for 0.1 to 0.9 seconds, so they land spread out.
        // MoveCoin divides by this time, which must stay above zero.
        const float time = rnd.Range(0.1f, 3.f * TimeToInteractUI());
        image->transform().localScale = glm::vec3(1.f);
        const float dx = rnd.Range(-deltaPosition, deltaPosition);
        const float dy = rnd.Range(-deltaPosition, deltaPosition);
        // The coin must be placed before its coroutine starts, since MoveCoin takes its speed from
        // the starting distance.
        image->SetWorldPivot(glm::vec2(position.x + dx, position.y + dy));
        image->gameObject()->SetActive(true);
        StartCoroutine(MoveCoin(image, time, token));
    }
}

engine::Routine UIInfoPanelController::MoveCoin(engine::Ref<engine::RectTransform> image, float time,
                                                engine::CancellationToken token) {
    if (!image || !animTarget) co_return;
    const float startTime = static_cast<float>(this->time().time);
    // Constant speed fixed at the start: 600 units in 0.5 seconds give 1200 per second, a step of
    // 24 in a 0.02 second frame. The target is read again each frame, so a moving one is still
    // followed.
    const float speed = glm::length(animTarget->worldPivot() - image->worldPivot()) / time;
    while (!token.IsCancellationRequested() && image && animTarget &&
           glm::length(animTarget->worldPivot() - image->worldPivot()) > 0.1f) {
        co_await engine::NextFrame{};
        // Either object may be destroyed during the wait, so both are checked again before use.
        if (!image || !animTarget) co_return;
        const glm::vec2 from = image->worldPivot();
        const glm::vec2 to = animTarget->worldPivot();
        const glm::vec2 d = to - from;
        const float step = speed * this->time().deltaTime;
        const float len = glm::length(d);
        // A remaining distance within one step lands exactly on the target, which prevents
        // overshooting and a division by zero length.
        image->SetWorldPivot(len <= step || len <= 0.f ? to : from + d / len * step);
        const float k = (static_cast<float>(this->time().time) - startTime) / time;
        image->transform().localScale = motion::SlerpVector(image->transform().localScale, movingScale, k);
    }
    if (soundEventSO) soundEventSO->CoinPickup();
    // Cancellation ends the loop here too, so the coin is hidden in either case.
    if (image) image->gameObject()->SetActive(false);
    StartCoroutine(PingPong(token));
}

engine::Routine UIInfoPanelController::PingPong(engine::CancellationToken token) {
    if (!currencySoft) co_return;
    auto& label = currencySoft->transform();
    // A label away from scale 1 is already pulsing, so coins landing meanwhile add no second
    // pulse.
    if (glm::length(label.localScale - glm::vec3(1.f)) > 1e-5f) co_return;
    StartCoroutine(Shake(token));
    const float d = TimeToInteractUI() / 3.f;
    double start = time().time;
    while (!token.IsCancellationRequested() && time().time - start < d) {
        co_await engine::NextFrame{};
        // The label reference belongs to currencySoft, so it may be used after a wait only while
        // that is still set.
        if (!currencySoft) co_return;
        label.localScale = motion::SlerpVector(label.localScale, motion::CalmPulse(coinScaler, Calm()),
                                               static_cast<float>(time().time - start) / d);
    }
    start = time().time;
    while (!token.IsCancellationRequested() && time().time - start < d) {
        co_await engine::NextFrame{};
        if (!currencySoft) co_return;
        label.localScale =
            motion::SlerpVector(label.localScale, glm::vec3(1.f), static_cast<float>(time().time - start) / d);
    }
    // Back to exactly 1, also after a cancellation, so the next arrival can pulse again.
    if (currencySoft) label.localScale = glm::vec3(1.f);
}

engine::Routine UIInfoPanelController::Shake(engine::CancellationToken token) {
    if (!coinShakeRect) co_return;
    engine::Ref<engine::RectTransform> rect = coinShakeRect;
    // The shake lasts about a third of the base time and the pulse two thirds, so the rect is
    // normally at rest again before another shake reads its home.
    const glm::vec2 home = rect->anchoredPosition;
    const float d = TimeToInteractUI() / 6.f;
    auto& rnd = motion::Looks(*this);
    // x first, then y: g++ and clang evaluate a call's arguments in opposite orders.
    const float shakeX = rnd.Range(-20.f, 20.f);
    const float shakeY = rnd.Range(-20.f, 20.f);
    targetShakePosition = glm::vec2(shakeX, shakeY);
    targetShakeRotation.z = rnd.Range(0.f, 15.f);
    // Softened after the draws, so the calm setting does not change how many random numbers are
    // taken.
    motion::CalmShake(targetShakePosition, targetShakeRotation, Calm());
    double start = time().time;
    while (!token.IsCancellationRequested() && time().time - start < d) {
        co_await engine::NextFrame{};
        if (!rect) co_return;
        const glm::vec2 p = rect->anchoredPosition;
        // This adds the target offset times d each frame: with an offset of 20 and d at 0.05, x
        // moves by 1.
        rect->anchoredPosition = p + (p + targetShakePosition - p) * d;
        const glm::vec3 e = motion::SlerpVector(rect->transform().localEulerAngles(), targetShakeRotation,
                                                static_cast<float>(time().time - start) / d);
        rect->transform().SetLocalEulerAngles(e);
    }
    start = time().time;
    while (!token.IsCancellationRequested() && time().time - start < d) {
        co_await engine::NextFrame{};
        if (!rect) co_return;
        const glm::vec2 p = rect->anchoredPosition;
        // Each frame closes the share d of the remaining gap, 5 percent at 0.05, so the loop only
        // approaches home and the last line sets it exactly.
        rect->anchoredPosition = p + (home - p) * d;
        const glm::vec3 e = motion::SlerpVector(rect->transform().localEulerAngles(), glm::vec3(0.f),
                                                static_cast<float>(time().time - start) / d);
        rect->transform().SetLocalEulerAngles(e);
    }
    if (rect) rect->anchoredPosition = home;
}

}  // namespace game
