/*
 * Turns game events and calls into animator parameters, a tweened jump and timed coroutines. Each
 * triggered pose first clears the trigger recorded by the one before, then records its own. A jump
 * sets isJump and moves the model root by tween; on completion the hero runs again if the game is
 * still on, and a short timer clears the flag. Fury runs as two coroutines, one for its time and
 * one for the scale, while isFury in the profile blocks jumps. SetDefaults stops whatever is in
 * progress.
 */
#include "game/player/PlayerAnimator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Math.h"
#include "engine/Time.h"
#include "game/audio/SoundEvent.h"
#include "game/core/DependencyContainer.h"
#include "game/core/GameManager.h"
#include "game/core/Observer.h"
#include "game/levels/CurrentLevel.h"
#include "game/player/PathFollower.h"
#include "game/player/PlayerInteraction.h"
#include "game/profile/PlayerStorage.h"
#include "tween/Tweens.h"

namespace game {

namespace {
float EaseInSine(float t) { return 1.f - engine::math::Cos(t * std::numbers::pi_v<float> * 0.5f); }
}  // namespace

// The eased fraction s goes through the parabola 4s(1 - s), which peaks at s = 0.5. The sine ease
// gets there at t = 2/3, so a height of 1.5 is reached at that moment, while t = 0.5 gives about
// 1.24.
float PlayerAnimator::JumpArcHeight(float t, float height) {
    const float s = EaseInSine(std::clamp(t, 0.f, 1.f));
    return 4.f * height * s * (1.f - s);
}

void PlayerAnimator::Awake() {
    playerSequence = tween::NewSequence(scene());
    if (dependencyContainer) dependencyContainer->PlayerAnimator = this;
}

void PlayerAnimator::KillSequence() {
    playerSequence.Kill();
    jumpTween_.Kill();
}

void PlayerAnimator::OnEnable() {
    Observer::GamePreview.Subscribe(this, &PlayerAnimator::SetIdleAnimation);
    Observer::FuryStart.Subscribe(this, &PlayerAnimator::OnFuryStarted);
    Observer::FinishBonusLVL.Subscribe(this, &PlayerAnimator::RunEndSequenceOfBonusLVL);
    GameManager::RunGame.Subscribe(this, &PlayerAnimator::Init);
    Observer::SetDefaults.Subscribe(this, &PlayerAnimator::SetDefaults);
}

void PlayerAnimator::OnDisable() {
    Observer::GamePreview.Unsubscribe(this, &PlayerAnimator::SetIdleAnimation);
    Observer::FuryStart.Unsubscribe(this, &PlayerAnimator::OnFuryStarted);
    Observer::FinishBonusLVL.Unsubscribe(this, &PlayerAnimator::RunEndSequenceOfBonusLVL);
    GameManager::RunGame.Unsubscribe(this, &PlayerAnimator::Init);
    Observer::SetDefaults.Unsubscribe(this, &PlayerAnimator::SetDefaults);
    CancelLandingTimer();
}

void PlayerAnimator::OnDestroy() {
    // The jump may play on without us (it moves the model); its landing is ours.
    jumpTween_.OnComplete(nullptr);
}

void PlayerAnimator::Init() {
    if (dependencyContainer) pathFollower = dependencyContainer->PathFollower;
}

// Clears the last recorded trigger, so that one still pending cannot compete with the next pose.
// It works from lastKeyId_, which the pose methods change together with lastKey.
void PlayerAnimator::ResetLastTrigger() {
    if (engine::Animator* a = animator.Get()) a->ResetTrigger(lastKeyId_);
}

void PlayerAnimator::SetIdleAnimation() {
    ResetLastTrigger();
    if (engine::Animator* a = animator.Get()) {
        a->SetBool(ids_.isRun, false);
        a->SetTrigger(ids_.idle);
    }
    lastKey = idleKey;
    lastKeyId_ = ids_.idle;
}

void PlayerAnimator::SetRunAnimation() {
    ResetLastTrigger();
    const bool fury = playerStorage && playerStorage->ConcretePlayer().isFury;
    if (engine::Animator* a = animator.Get()) {
        a->SetBool(ids_.isRun, true);
        a->SetFloat(ids_.blendSpeed, fury ? 0.01f : 0.f);
    }
}

void PlayerAnimator::SetVictoryAnimation() {
    ResetLastTrigger();
    if (engine::Animator* a = animator.Get()) {
        a->SetBool(ids_.isRun, false);
        a->SetTrigger(ids_.win);
    }
    lastKey = winKey;
    lastKeyId_ = ids_.win;
}

void PlayerAnimator::SetDieAnimation() {
    ResetLastTrigger();
    // A jump left moving would land in OnJumpComplete, which can set the run pose over the death
    // pose.
    KillSequence();
    randomValue = scene().random().Range(0, 2);
    if (engine::Animator* a = animator.Get()) {
        a->SetBool(ids_.isRun, false);
        a->SetTrigger(ids_.die);
        a->SetFloat(ids_.blendDie, static_cast<float>(randomValue));
    }
    lastKey = dieKey;
    lastKeyId_ = ids_.die;
    isJump = false;
}

// Clip lengths are divided by the new animator's multipliers to get playing time: a 1.2 s jump
// clip at multiplier 1.5 lasts 0.8 s. The animator is stored first because the multipliers are
// read from it.
void PlayerAnimator::OnModelChanged(engine::Ref<engine::Animator> heroAnimator, engine::Ref<engine::GameObject> root,
                                    float jumpClipLength, float punchClipLength,
                                    engine::Ref<engine::ParticleSystem> crack) {
    animator = heroAnimator;
    skinContainer = root;
    crackParticles = crack;
    float jumpMul = 1.f;
    float punchMul = 1.f;
    if (engine::Animator* a = animator.Get()) {
        jumpMul = a->GetFloat(jumpMultiplierKey);
        punchMul = a->GetFloat(punchMultiplierKey);
    }
    // A state machine without the multiplier plays at speed 1.
    jumpDuration = jumpClipLength / (jumpMul > 0.f ? jumpMul : 1.f);
    punchDuration = punchClipLength / (punchMul > 0.f ? punchMul : 1.f);
}

void PlayerAnimator::JumpTrigger() {
    // A landed jump keeps isJump set until its timer fires, so a new one is refused until then;
    // fury refuses jumps altogether.
    if (isJump || (playerStorage && playerStorage->ConcretePlayer().isFury)) return;
    randomValue = scene().random().Range(-1, 2);
    if (soundEvent) soundEvent->PlaySound(SoundType::JumpStart);
    ResetLastTrigger();
    if (engine::Animator* a = animator.Get()) {
        a->SetBool(ids_.isRun, false);
        a->SetTrigger(ids_.jump);
        a->SetFloat(ids_.blendJump, static_cast<float>(randomValue));
    }
    isJump = true;
    isPunching = false;
    CancelLandingTimer();
    engine::Transform* root = Root();
    if (!root) {
        if (!jumpProxy_) jumpProxy_ = scene().CreateGameObject("JumpProxy", &transform());
        root = &jumpProxy_->transform();
    }
    jumpTween_ = tween::LocalJump(*root, glm::vec3(0.f), jumpHeight, 1, jumpDuration);
    // A capture of this alone is kept without allocating; OnDestroy lets go of it.
    jumpTween_.SetEase(tween::Ease::InSine).OnComplete([this] { OnJumpComplete(); });
    playerSequence.Join(jumpTween_);
    lastKey = jumpKey;
    lastKeyId_ = ids_.jump;
}

void PlayerAnimator::OnJumpComplete() {
    // The game state decides where the landing leaves the model: at local zero in a run, otherwise
    // raised by 0.2, the height PlayerBehaviour::OnGamePreview uses.
    const bool inGame = GameManager::GameState == GameState::InGame;
    if (inGame) SetRunAnimation();
    if (engine::ParticleSystem* ps = crackParticles.Get()) ps->Play();
    if (soundEvent) soundEvent->PlaySound(SoundType::JumpPlayer);
    if (engine::Transform* root = Root()) root->localPosition = inGame ? glm::vec3(0.f) : glm::vec3(0.f, 0.2f, 0.f);
    // isJump outlasts the movement by 0.1 s. The id is zeroed in the callback so that
    // CancelLandingTimer does not cancel a timer that has already fired.
    landingTimer_ = scene().AddTimer(0.1f, *this, [this] {
        landingTimer_ = 0;
        isJump = false;
    });
}

void PlayerAnimator::CancelLandingTimer() {
    // A landing timer left from an earlier jump must not end a newer one.
    if (landingTimer_ != 0) scene().CancelTimer(landingTimer_);
    landingTimer_ = 0;
}

void PlayerAnimator::SetPunchAnimation() {
    ResetLastTrigger();
    isPunching = true;
    if (engine::Animator* a = animator.Get()) a->SetTrigger(ids_.punch);
    lastKey = punchKey;
    lastKeyId_ = ids_.punch;
    randomValue = scene().random().Range(0, 2);
    if (engine::Animator* a = animator.Get()) a->SetFloat(ids_.blendPunch, static_cast<float>(randomValue));
    StartCoroutine(PunchRecharge());
    if (PlayerInteraction* pi = playerInteraction.Get()) pi->HandlePunchTask();
}

// Adds up frame time, so the flag clears on the first frame at or past punchDuration: with 0.5 s
// and frames of 0.2 s, after the third.
engine::Routine PlayerAnimator::PunchRecharge() {
    double counter = 0;
    while (counter < static_cast<double>(punchDuration)) {
        co_await engine::NextFrame{};
        counter += time().deltaTime;
    }
    isPunching = false;
}

void PlayerAnimator::OnFuryStarted() {
    if (playerStorage) furyScale = glm::vec3(playerStorage->ConcretePlayer().furyScale);
    StartCoroutine(FuryRoutine());
    StartCoroutine(ScaleChange(furyScale, timeToLerp));
}

// isFury goes up before SetRunAnimation, which reads it for the blend. Additional time is asked
// for only once the basic time is over, so 5 s with 2 s more ends after 7 s; with none, one frame
// passes instead.
engine::Routine PlayerAnimator::FuryRoutine() {
    isJump = false;
    const float furyTime = playerStorage ? playerStorage->ConcretePlayer().furycurrentTime : 5.f;
    if (playerStorage) playerStorage->ConcretePlayer().isFury = true;
    SetRunAnimation();
    co_await engine::WaitForSeconds{furyTime};
    std::optional<float> extra;
    if (PlayerInteraction* pi = playerInteraction.Get()) extra = pi->GetAdditionalTime();
    if (extra)
        co_await engine::WaitForSeconds{*extra};
    else
        co_await engine::NextFrame{};
    glm::vec3 basic(0.8f);
    if (playerStorage) {
        playerStorage->ConcretePlayer().furyCurrentValue = 0;
        basic = playerStorage->ConcretePlayer().basicScale;
    }
    StartCoroutine(ScaleChange(basic, 1.5f));
    // Listeners hear the end while isFury is still true; clearing it afterwards lets the final
    // SetRunAnimation choose the normal blend.
    Observer::FuryEnd.Raise();
    if (playerStorage) playerStorage->ConcretePlayer().isFury = false;
    SetRunAnimation();
}

// Each step mixes from the current scale, not the first one: going from 1 to 2 over 1 s in 0.25 s
// frames gives 1.25, 1.625, about 1.91 and 2. The cap at 1 makes the last step land on the target.
// timeLerped is a member and must be 0 at the start, or the change is cut short.
engine::Routine PlayerAnimator::ScaleChange(glm::vec3 target, float duration) {
    while (timeLerped < duration) {
        timeLerped += time().deltaTime;
        if (engine::Transform* root = Root())
            root->localScale = glm::mix(root->localScale, target, std::min(1.f, timeLerped / duration));
        co_await engine::NextFrame{};
    }
    timeLerped = 0.f;
}

// Stopping the coroutines also drops the rest of FuryRoutine, so the end of fury is carried out
// here, with the scale set at once. BonusRoutine starts last so that StopAllCoroutines does not
// catch it.
void PlayerAnimator::RunEndSequenceOfBonusLVL() {
    StopAllCoroutines();
    if (playerStorage) {
        Player& p = playerStorage->ConcretePlayer();
        if (PathFollower* f = pathFollower.Get()) f->speed = p.basicSpeed;
        p.furyCurrentValue = 0;
    }
    Observer::FuryEnd.Raise();
    if (playerStorage) {
        Player& p = playerStorage->ConcretePlayer();
        if (engine::Transform* root = Root()) root->localScale = p.basicScale;
        p.isFury = false;
    }
    SetRunAnimation();
    StartCoroutine(BonusRoutine());
}

// With a finish at 100 the jump starts beyond 97, ahead of the win PathFollower raises beyond 99.
// isFury has to be false by then, or JumpTrigger does nothing.
engine::Routine PlayerAnimator::BonusRoutine() {
    const float finish = currentLevel ? currentLevel->finishDist : 0.f;
    co_await engine::WaitUntil{[this, finish] {
        PathFollower* f = pathFollower.Get();
        return f && f->DistanceTravelled() > finish - 3.f;
    }};
    JumpTrigger();
}

// Stopped coroutines and timers can no longer clear their own state, so the counter and flags are
// reset by hand. isFury and the scale are left to PlayerBehaviour::SetDefaults, bound to the same
// event.
void PlayerAnimator::SetDefaults() {
    StopAllCoroutines();
    timeLerped = 0.f;
    KillSequence();
    isJump = false;
    isPunching = false;
    CancelLandingTimer();
    if (playerStorage)
        if (PathFollower* f = pathFollower.Get()) f->speed = playerStorage->ConcretePlayer().basicSpeed;
}

}  // namespace game
