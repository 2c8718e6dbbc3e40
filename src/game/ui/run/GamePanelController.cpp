/*
 * Runs the in-game display: the money and key counters, the fury bar, the loot icons that fly to
 * their counters, and the tap hint. While enabled it is driven by events, and most effects are
 * coroutines or tweens that outlive the handler that began them. Their handles are kept in
 * members, where 0 means nothing is running, so a restart or Hide can stop the old effect first. A
 * picked-up item goes from ShowAnimation to MoveCoin, then PingPong, which starts Shake; these
 * three end early once the token cancelled in OnDestroy is set.
 */
#include "game/ui/run/GamePanelController.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/PrefabRegistry.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/core/DependencyContainer.h"
#include "game/core/GameManager.h"
#include "game/core/GameStorage.h"
#include "game/core/Observer.h"
#include "game/levels/CurrentLevel.h"
#include "game/player/CameraGuide.h"
#include "game/player/PlayerAnimator.h"
#include "game/profile/PlayerStorage.h"
#include "game/services/VibrationController.h"
#include "game/ui/framework/UIController.h"
#include "game/ui/framework/UiMotion.h"

namespace game {

// The base unit of the panel's timings, 0.3 s when there is no storage. The stats panel slides in
// over twice this (0.6 s), a counter's pulse takes a third per leg (0.1 s) and a shake a seventh
// per leg (about 0.04 s).
float GamePanelController::TimeToInteractUI() const {
    return gameStorageSO ? gameStorageSO->GameBaseParameters().TimeToInteractUI() : 0.3f;
}

void GamePanelController::Init() { UIController::InterfacePanels.push_back(this); }

void GamePanelController::Awake() {
    Init();
    if (jumpPanel) jumpTrigger = jumpPanel->GetComponent<engine::EventTrigger>();
    // Stops at the first failure, since the next try would use the same container and template.
    for (int i = 0; i < poolSize; ++i)
        if (!MakeIcon()) break;
}

// Adds an icon to the pool and returns it inactive. Inactive is what marks an icon as free, so the
// caller must activate it to claim it.
engine::RectTransform* GamePanelController::MakeIcon() {
    if (!coinsContainer || iconTemplate.empty()) return nullptr;
    engine::GameObject* go = scene().prefabs().Instantiate(iconTemplate, &coinsContainer->transform());
    if (!go) return nullptr;
    auto* rt = go->GetComponent<engine::RectTransform>();
    if (!rt) return nullptr;
    iconPool.emplace_back(rt);
    go->SetActive(false);
    return rt;
}

// Each subscription here needs its match in OnDisable, or the handler would still be called on a
// disabled panel and be added again at the next enable. The stats panel is first put at its hidden
// offset, so that Show has somewhere to slide it from.
void GamePanelController::OnEnable() {
    HideStatsPanel();
    Observer::StartLvl.Subscribe(this, &GamePanelController::OnGameStarted);
    Observer::FuryStart.Subscribe(this, &GamePanelController::OnFuryStarted);
    Observer::DestroyabelWallDestroyed.Subscribe(this, &GamePanelController::SetFuryAmount);
    Observer::FinishBonusLVL.Subscribe(this, &GamePanelController::OnFinishBonusLevel);
    Observer::KeyPickedUp.Subscribe(this, &GamePanelController::OnKeyCollected);
    Observer::GameLost.Subscribe(this, &GamePanelController::OnGameLost);
    Observer::ShowTutor.Subscribe(this, &GamePanelController::ShowTutorial);
    GameManager::RunGame.Subscribe(this, &GamePanelController::SubscribeJump);
    ShowMoneyAnimationAction.Subscribe(this, &GamePanelController::ShowAnimation);
}

void GamePanelController::OnDisable() {
    Observer::StartLvl.Unsubscribe(this, &GamePanelController::OnGameStarted);
    Observer::FuryStart.Unsubscribe(this, &GamePanelController::OnFuryStarted);
    Observer::DestroyabelWallDestroyed.Unsubscribe(this, &GamePanelController::SetFuryAmount);
    Observer::FinishBonusLVL.Unsubscribe(this, &GamePanelController::OnFinishBonusLevel);
    Observer::KeyPickedUp.Unsubscribe(this, &GamePanelController::OnKeyCollected);
    Observer::GameLost.Unsubscribe(this, &GamePanelController::OnGameLost);
    Observer::ShowTutor.Unsubscribe(this, &GamePanelController::ShowTutorial);
    GameManager::RunGame.Unsubscribe(this, &GamePanelController::SubscribeJump);
    ShowMoneyAnimationAction.Unsubscribe(this, &GamePanelController::ShowAnimation);
}

void GamePanelController::OnDestroy() {
    // Tells the icon flights, pulses and shakes still under way to stop at their next check.
    cancellationToken.Cancel();
    UIController::Unregister(this);
}

void GamePanelController::Show() {
    if (panelContainer) panelContainer->SetActive(true);
    ShowStatsPanel();
}

void GamePanelController::Hide() {
    // The hint lives on its own canvas: it must not outlast the display under the panel
    // that replaces it. Nor may a fury's drain, which would go on into the next run.
    EndTutorial();
    EndFuryDisplay();
    HideStatsPanel();
    if (panelContainer) panelContainer->SetActive(false);
}

void GamePanelController::ShowStatsPanel() {
    // A slide still running would fight the new one over the same position. The completion
    // callback clears the handle, so that a later kill does not name a finished tween.
    motion::Kill(*this, statsTween_);
    statsTween_ = motion::AnchoredX(*this, statsPanel, 0.f, 2.f * TimeToInteractUI(), [this] { statsTween_ = 0; });
}

void GamePanelController::HideStatsPanel() {
    // Without this, a slide-in still under way would pull the panel back into view.
    motion::Kill(*this, statsTween_);
    motion::AnchoredX(*this, statsPanel, deltaXPanel, 0.f);
}

void GamePanelController::UpdateMoneyFoThisLevel() {
    if (moneyForThisLevel && playerStorage)
        moneyForThisLevel->text = std::to_string(playerStorage->ConcretePlayer().currency.SoftTmp());
}

// Without player storage the full effects are shown.
bool GamePanelController::Calm() const { return playerStorage && playerStorage->ReduceFlashing(); }

void GamePanelController::Vibrate() {
    if (playerStorage && playerStorage->ConcretePlayer().isVibrationcOn) VibrationController::Vibrate(30);
}

void GamePanelController::SubscribeJump() {
    if (!jumpTrigger) return;
    // RunGame can fire more than once while the panel lives; without clearing the list, one tap
    // would then jump and vibrate several times. This drops listeners added elsewhere on the same
    // trigger too.
    jumpTrigger->onPointerDown.RemoveAllListeners();
    jumpTrigger->onPointerDown.AddListener([this](const engine::PointerEventData&) {
        // The animator is fetched at each press, not when the listener is added, so a player
        // replaced in between still jumps.
        if (dependencyContainer)
            if (PlayerAnimator* animator = dependencyContainer->PlayerAnimator.Get()) animator->JumpTrigger();
        Vibrate();
    });
}

void GamePanelController::FillTo(float value) {
    motion::Kill(*this, furyTween_);
    furyTween_ = motion::Fill(*this, furySlider, value, TimeToInteractUI(), [this] { furyTween_ = 0; });
}

void GamePanelController::SetDefaultFurySlider() { FillTo(0.f); }

// Does nothing unless a drain is running, so an ordinary fill from SetFuryAmount is left alone.
// The drain is stopped before the bar is emptied, because its next step would write over the zero.
void GamePanelController::EndFuryDisplay() {
    if (discharge_ == 0) return;
    StopCoroutine(discharge_);
    discharge_ = 0;
    if (ActiveFury) ActiveFury->SetActive(false);
    motion::Kill(*this, furyTween_);
    if (furySlider) furySlider->fillAmount = 0.f;
}

void GamePanelController::OnGameStarted() {
    UIController::ShowUIPanelAloneAction.Raise(UIPanelType::Game);
    if (jumpPanel) jumpPanel->SetActive(true);
    UpdateMoneyFoThisLevel();
    // Order matters: first a drain left over from the last run is stopped, then whatever partial
    // fill remains is eased down to zero.
    EndFuryDisplay();
    SetDefaultFurySlider();
    const bool hasKey = currentLevel && static_cast<bool>(currentLevel->key);
    if (keyUIPanel) keyUIPanel->gameObject()->SetActive(hasKey);
    if (hasKey && keyForThisLevel) keyForThisLevel->text = "0";
}

void GamePanelController::OnFuryStarted() {
    if (ActiveFury) ActiveFury->SetActive(true);
    // A second fury during a drain restarts it, so two routines never write to the bar at once.
    if (discharge_ != 0) StopCoroutine(discharge_);
    discharge_ = StartCoroutine(DischargeFury());
    Vibrate();
}

void GamePanelController::SetFuryAmount() {
    if (!playerStorage) return;
    const Player& p = playerStorage->ConcretePlayer();
    // During a fury the bar belongs to DischargeFury, and a wall destroyed then must not move it.
    if (p.isFury) return;
    // The share of the trigger value reached so far: 5 of 20 gives 100 / 20 * 5 / 100 = 0.25. A
    // full share is shown as an empty bar by the next line.
    float fill = (100.f / static_cast<float>(p.furyTriggerValue)) * static_cast<float>(p.furyCurrentValue) / 100.f;
    if (fill >= 1.f) fill = 0.f;
    FillTo(fill);
}

engine::Routine GamePanelController::DischargeFury() {
    // The bar chases the countdown with a lag: every frame a fill towards the new value starts
    // from where the bar is, and the one started the frame before takes its step (the newest
    // fill has the last word). One fill is carried here instead of a routine started per frame.
    struct Leg {
        engine::Ref<engine::Image> image;
        float from = 0.f, to = 0.f, duration = 0.f, elapsed = 0.f;
        bool running = false;
    };
    // Moves the bar one frame along a leg. The leg switches itself off when its time is up or its
    // image is gone.
    auto step = [this](Leg& leg) {
        if (!leg.running) return;
        if (!leg.image) {
            leg.running = false;
            return;
        }
        leg.elapsed += time().deltaTime;
        leg.image->fillAmount =
            leg.from + (leg.to - leg.from) * motion::Evaluate(motion::Ease::OutQuad, leg.elapsed / leg.duration);
        if (!(leg.elapsed < leg.duration)) leg.running = false;
    };
    const float total = playerStorage ? playerStorage->ConcretePlayer().furycurrentTime : 0.f;
    // With a total of 0 the loop is skipped and the fury display is switched off straight away.
    float remaining = total;
    Leg last;
    while (remaining > 0.f) {
        remaining -= time().deltaTime;
        // The share of time left: with 1 s of 4 s remaining the bar aims at 0.25. The clamp keeps
        // the last frame, which can overshoot, from aiming below zero.
        const float to = total > 0.f ? std::max(0.f, remaining) / total : 0.f;
        Leg next;
        if (furySlider) {
            const float duration = TimeToInteractUI();
            if (duration <= 0.f)
                furySlider->fillAmount = to;
            else
                next = Leg{furySlider, furySlider->fillAmount, to, std::max(duration, 1e-4f), 0.f, true};
        }
        // The new leg has already read its starting fill, so it starts from the bar as it was
        // before this step. Within the loop a leg gets one step before it is replaced: at 60
        // frames a second and a duration of 0.3 s, that closes about 11% of the gap.
        step(last);
        last = std::move(next);
        co_await engine::NextFrame{};
    }
    if (ActiveFury) ActiveFury->SetActive(false);
    // The last fill runs out.
    for (step(last); last.running; step(last)) co_await engine::NextFrame{};
    // Cleared only after the last fill, so that EndFuryDisplay can still stop the routine while
    // the bar runs out.
    discharge_ = 0;
}

void GamePanelController::OnFinishBonusLevel() {
    // OnGameStarted switches it on again for the next level.
    if (jumpPanel) jumpPanel->SetActive(false);
}

void GamePanelController::OnKeyCollected(float) {
    if (keyForThisLevel) keyForThisLevel->text = "1";
}

void GamePanelController::OnGameLost() {
    if (keyForThisLevel) keyForThisLevel->text = "0";
}

void GamePanelController::ShowAnimation(glm::vec3 worldPosition, LootType type) {
    UpdateMoneyFoThisLevel();
    // The middle of the screen, used when there is no camera to project with.
    glm::vec3 v(0.5f, 0.5f, 0.f);
    if (dependencyContainer)
        if (CameraGuide* guide = dependencyContainer->CameraGuide.Get())
            if (engine::Camera* cam = guide->MyCamera()) v = cam->WorldToViewportPoint(worldPosition);
    glm::vec2 size(1080.f, 1920.f);
    if (canvasRect) size = canvasRect->rect().size();
    auto& rnd = motion::Looks(*this);
    const float r1 = rnd.Range(-100.f, 100.f);
    const float r2 = rnd.Range(-100.f, 100.f);
    // Viewport coordinates run from 0 to 1 from a corner, while the anchored position counts from
    // the centre. On a 1080 by 1920 canvas, (0.75, 0.5) becomes (270, 0) before the random offset,
    // which keeps icons from the same spot apart.
    const glm::vec2 anchored(v.x * size.x - size.x * 0.5f + r1, v.y * size.y - size.y * 0.5f + r2);

    engine::RectTransform* icon = nullptr;
    for (auto& candidate : iconPool)
        if (candidate && !candidate->gameObject()->activeInHierarchy()) {
            icon = candidate.Get();
            break;
        }
    // The pool grows when every icon is in flight. If that fails too, only the animation is lost:
    // the counter was updated at the top.
    if (!icon) icon = MakeIcon();
    if (!icon) return;
    // Only keys change the sprite. Coins rely on MoveCoin putting the coin sprite back when a key
    // lands.
    if (type == LootType::Key)
        if (auto* img = icon->gameObject()->GetComponent<engine::Image>()) img->sprite = keySprite;
    // Must be set before the pivots are measured below, since the flight is computed from that
    // reading.
    icon->anchoredPosition = anchored;
    icon->gameObject()->SetActive(true);
    const engine::Ref<engine::RectTransform>& target = type == LootType::Coin ? coinTarget : keyTarget;
    // The icon's pivot and parents' scale and the target's pivot from one pass over the
    // parents they share.
    glm::vec2 at, parentScale, destination;
    if (target)
        engine::RectTransform::WorldPivots(*icon, at, parentScale, *target, destination);
    else
        destination = at = icon->worldPivot(parentScale);
    StartCoroutine(
        MoveCoin(icon, 2.f * TimeToInteractUI(), cancellationToken.Token(), type, destination, at, parentScale));
}

// Flies one icon in two legs, first up and to one side, then to its counter, with a key growing
// and shrinking in between. Afterwards the icon goes back to the pool and its counter pulses. The
// position is tracked in at, so it has to be updated with every move.
engine::Routine GamePanelController::MoveCoin(engine::Ref<engine::RectTransform> icon, float flightTime,
                                              engine::CancellationToken token, LootType type, glm::vec2 destination,
                                              glm::vec2 at, glm::vec2 parentScale) {
    if (!icon) co_return;
    // Nothing else moves an icon in flight: its pivot (at) and its parents' scale are read
    // from the layout once, at the start, and kept instead of being read every frame.
    const float speed = glm::length(destination - at) / flightTime;
    glm::vec2 rise = at + glm::vec2(0.f, 350.f);
    if (type == LootType::Coin)
        rise.x -= motion::Looks(*this).Range(50.f, 250.f);
    else
        rise.x += 200.f;
    const engine::Time& clock = time();
    // One leg of the flight: steps of speed * deltaTime towards `to` until within 100 units.
    // The distance is the one the leg's end test and the step share (|to - at| == |at - to|).
    auto fly = [&](glm::vec2 to) -> bool {
        engine::RectTransform* rt = icon.Get();
        if (!rt || token.IsCancellationRequested()) return false;
        const glm::vec2 d = to - at;
        const float len = glm::length(d);
        if (!(len > 100.f)) return false;
        const float step = speed * clock.deltaTime;
        // A step longer than the distance left lands exactly on the goal instead of shooting past
        // it.
        const glm::vec2 next = len <= step ? to : at + d / len * step;
        rt->MoveWorldPivot(next - at, parentScale);
        at = next;
        return true;
    };
    while (fly(rise)) co_await engine::NextFrame{};
    if (type == LootType::Key && icon && moneyForThisLevel) {
        motion::VectorSlerp slerp;
        // Two legs of one second each: up to the enlarged size, then back to normal. The blend
        // starts from the counter label's scale, not the icon's, which is why the label is
        // required above.
        for (int leg = 0; leg < 2; ++leg) {
            const glm::vec3 to = leg == 0 ? motion::CalmPulse(keyScaler, Calm()) : glm::vec3(1.f);
            const double start = clock.time;
            while (icon && !token.IsCancellationRequested() && clock.time - start < 1.0) {
                const float k = static_cast<float>(clock.time - start);
                icon->transform().localScale = slerp.Arc(moneyForThisLevel->transform().localScale, to, k);
                co_await engine::NextFrame{};
            }
        }
    }
    while (fly(destination)) co_await engine::NextFrame{};
    if (token.IsCancellationRequested() || !icon) co_return;
    // Frees the icon for the next ShowAnimation. A key must also give back its scale and sprite
    // below, or the next coin would wear them.
    icon->gameObject()->SetActive(false);
    if (type == LootType::Key) {
        icon->transform().localScale = glm::vec3(1.f);
        if (auto* img = icon->gameObject()->GetComponent<engine::Image>()) img->sprite = coinSprite;
    }
    engine::RectTransform* pulseTarget =
        type == LootType::Coin ? (moneyForThisLevel ? moneyForThisLevel->gameObject()->rectTransform() : nullptr)
                               : keyTarget.Get();
    // PingPong's own opening test, made before its start: a counter mid-pulse (most landings)
    // makes no routine that would end at once.
    if (AtRest(pulseTarget)) StartCoroutine(PingPong(pulseTarget, token, type));
}

// The exact comparison is deliberate in its effect: any other scale means a pulse is under way. It
// holds up because PingPong ends by writing exactly 1.
bool GamePanelController::AtRest(const engine::RectTransform* target) {
    return target && target->transform().localScale.x == 1.f;
}

engine::Routine GamePanelController::PingPong(engine::Ref<engine::RectTransform> target,
                                              engine::CancellationToken token, LootType type) {
    if (!AtRest(target.Get())) co_return;
    StartCoroutine(Shake(type == LootType::Coin ? coinTarget : keyTarget, token));
    const float d = TimeToInteractUI() / 3.f;
    const engine::Time& clock = time();
    motion::VectorSlerp slerp;
    for (int leg = 0; leg < 2; ++leg) {
        const glm::vec3 to = leg == 0 ? motion::CalmPulse(coinScaler, Calm()) : glm::vec3(1.f);
        const double start = clock.time;
        while (target && !token.IsCancellationRequested() && clock.time - start < d) {
            // The target can be destroyed during the wait, so it is fetched again before it is
            // written to.
            co_await engine::NextFrame{};
            engine::RectTransform* rt = target.Get();
            if (!rt) co_return;
            engine::Transform& t = rt->transform();
            const engine::Text* label = moneyForThisLevel.Get();
            const glm::vec3 from = label ? label->transform().localScale : t.localScale;
            t.localScale = slerp(from, to, static_cast<float>(clock.time - start) / d);
        }
    }
    // The blend need not end on exactly 1, and AtRest would then refuse every later pulse.
    if (target) target->transform().localScale = glm::vec3(1.f);
}

engine::Routine GamePanelController::Shake(engine::Ref<engine::RectTransform> rect, engine::CancellationToken token) {
    if (!rect) co_return;
    // Taken before the first move, so that the icon can be put back exactly.
    const glm::vec2 home = rect->anchoredPosition;
    const float d = TimeToInteractUI() / 7.f;
    auto& rnd = motion::Looks(*this);
    // x first, then y: g++ and clang evaluate a call's arguments in opposite orders.
    const float shakeX = rnd.Range(-20.f, 20.f);
    const float shakeY = rnd.Range(-20.f, 20.f);
    targetShakePosition = glm::vec2(shakeX, shakeY);
    targetShakeRotation.z = rnd.Range(0.f, 15.f);
    motion::CalmShake(targetShakePosition, targetShakeRotation, Calm());
    const engine::Time& clock = time();
    motion::VectorSlerp slerp;
    for (int leg = 0; leg < 2; ++leg) {
        const double start = clock.time;
        while (rect && !token.IsCancellationRequested() && clock.time - start < d) {
            co_await engine::NextFrame{};
            engine::RectTransform* rt = rect.Get();
            if (!rt) co_return;
            const glm::vec2 p = rt->anchoredPosition;
            rt->anchoredPosition = leg == 0 ? p + targetShakePosition * d : p + (home - p) * d;
            const glm::vec3 to = leg == 0 ? targetShakeRotation : glm::vec3(0.f);
            engine::Transform& t = rt->transform();
            // The kept angles while the rotation is the one they gave; read back once it is not.
            ShakeTurn& turn = ShakeTurnOf(t);
            // Angles read back from a quaternion can differ from those set, such as 350 for -10,
            // and blending from them would turn the long way round. They are read only when
            // something else has turned the icon.
            if (!(glm::quat(t.localRotation) == turn.written)) turn.euler = t.localEulerAngles();
            turn.euler = slerp(turn.euler, to, static_cast<float>(clock.time - start) / d);
            t.SetLocalEulerAngles(turn.euler);
            // Copied from the transform after the write, so that next frame's exact comparison
            // sees the value as stored.
            turn.written = t.localRotation;
        }
    }
    // The second leg closes only part of the gap each frame and ends short of home. Without this,
    // the icon would drift a little with each shake.
    if (rect) rect->anchoredPosition = home;
}

GamePanelController::ShakeTurn& GamePanelController::ShakeTurnOf(const engine::Transform& t) {
    // Two slots, one for the key's icon and one for the other, so that shakes running side by side
    // do not mix their angles.
    ShakeTurn& turn = shakeTurns_[keyTarget && &keyTarget->transform() == &t ? 1 : 0];
    if (turn.transform != &t) {
        // First shake of this icon: start from its rotation as it is.
        turn.transform = &t;
        turn.written = t.localRotation;
        turn.euler = t.localEulerAngles();
    }
    return turn;
}

void GamePanelController::ShowTutorial() {
    if (!tapRect) return;
    // Ends a hint already on screen, so a repeated call starts afresh instead of stacking tweens
    // and timers.
    EndTutorial();
    tapRect->gameObject()->SetActive(true);
    const bool calm = Calm();
    // Calm: the hint keeps its colour and breathes instead of pulsing.
    if (tapText) tapText->color = calm ? textColor : glm::vec4(1.f);
    tapRect->transform().localScale = motion::CalmPulse(minScale, calm);
    if (!calm) tutorColorTween = motion::ColorYoyo(*this, engine::Ref<engine::Graphic>(tapText.Get()), textColor, 2.f);
    tutorScaleTween = motion::ScaleYoyo(*this, tapRect->gameObject(), motion::CalmPulse(maxScale, calm), 1.f);
    hintRoutine_ = StartCoroutine(HideObjWithDelay(tapRect->gameObject(), delayDuration));
}

engine::Routine GamePanelController::HideObjWithDelay(engine::Ref<engine::GameObject> obj, float duration) {
    // The counter is a member, so it has to be reset for each new hint.
    delayed = 0.f;
    while (delayed < duration) {
        delayed += time().deltaTime;
        co_await engine::NextFrame{};
    }
    // Cleared before EndTutorial, which would otherwise stop the very routine that is calling it.
    hintRoutine_ = 0;
    EndTutorial();
    if (obj) obj->SetActive(false);
}

// Works whether or not a hint is showing, so Hide, ShowTutorial and the timer can all call it
// without asking first.
void GamePanelController::EndTutorial() {
    motion::Kill(*this, tutorColorTween);
    motion::Kill(*this, tutorScaleTween);
    if (hintRoutine_) StopCoroutine(hintRoutine_);
    hintRoutine_ = 0;
    if (tapRect) tapRect->gameObject()->SetActive(false);
}

}  // namespace game
