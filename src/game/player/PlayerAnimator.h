#pragma once
// Plays the hero: poses through the model's animation parameters, the jump movement and its
// landing, the punch recharge, fury with the hero's growth, and the bonus-level end.
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "tween/Tween.h"

namespace game {

class SoundEvent;
class DependencyContainer;
class PlayerStorage;
class CurrentLevel;
class PlayerInteraction;
class PathFollower;

class PlayerAnimator : public engine::Component {
public:
    // Parameter names of the model's state machine.
    const std::string jumpKey = "Jump";
    const std::string idleKey = "Idle";
    const std::string winKey = "Win";
    const std::string dieKey = "Die";
    const std::string punchKey = "Punch";
    const std::string isRun = "IsRun";
    const std::string blendSpeedKey = "SpeedBlend";
    const std::string blendJumpKey = "JumpBlend";
    const std::string blendPunchKey = "PunchBlend";
    const std::string blendDieKey = "DieBlend";
    const std::string jumpMultiplierKey = "JumpMultiplier";
    const std::string punchMultiplierKey = "PunchMultiplier";
    std::string lastKey = "Idle";

    float jumpDuration = 1.f;
    float punchDuration = 0.5f;
    float timeToLerp = 2.2f;
    float timeLerped = 0.f;
    glm::vec3 furyScale{1.4f};
    float jumpHeight = 1.5f;
    int randomValue = 0;

    SoundEvent* soundEvent = nullptr;                    // authored
    DependencyContainer* dependencyContainer = nullptr;  // authored
    PlayerStorage* playerStorage = nullptr;              // authored
    CurrentLevel* currentLevel = nullptr;                // authored
    engine::Ref<PlayerInteraction> playerInteraction;    // authored
    engine::Ref<PathFollower> pathFollower;              // from the container on RunGame
    engine::Ref<engine::Animator> animator;              // the current model's
    engine::Ref<engine::ParticleSystem> crackParticles;  // the current model's, or none
    engine::Ref<engine::GameObject> skinContainer;       // the current model's root

    bool IsJump() const { return isJump; }
    bool IsPunching() const { return isPunching; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Init();
    void SetIdleAnimation();
    void SetRunAnimation();
    void SetVictoryAnimation();
    void SetDieAnimation();
    void SetPunchAnimation();
    void JumpTrigger();
    void ResetLastTrigger();
    void OnFuryStarted();
    void RunEndSequenceOfBonusLVL();
    void SetDefaults();
    /// A new model: its state machine, root, clip lengths (seconds at speed 1) and landing burst.
    void OnModelChanged(engine::Ref<engine::Animator> heroAnimator, engine::Ref<engine::GameObject> root,
                        float jumpClipLength, float punchClipLength, engine::Ref<engine::ParticleSystem> crack);

    /// Height of the jump arc above the straight line at fraction t (0..1) of the jump's
    /// time: one hop of the local jump tween under the ease-in sine curve.
    static float JumpArcHeight(float t, float height);
    /// True while the jump movement runs.
    bool IsJumpMoving() const { return jumpTween_.IsActive(); }

    tween::Sequence playerSequence;

private:
    engine::Routine PunchRecharge();
    engine::Routine FuryRoutine();
    engine::Routine ScaleChange(glm::vec3 target, float duration);
    engine::Routine BonusRoutine();
    void OnJumpComplete();
    void KillSequence();
    void CancelLandingTimer();
    engine::Transform* Root() const { return skinContainer ? &skinContainer->transform() : nullptr; }

    // The keys' parameter ids, resolved once.
    struct Ids {
        int jump, idle, win, die, punch, isRun, blendSpeed, blendJump, blendPunch, blendDie;
    };
    const Ids ids_{engine::Animator::ParameterId(jumpKey),       engine::Animator::ParameterId(idleKey),
                   engine::Animator::ParameterId(winKey),        engine::Animator::ParameterId(dieKey),
                   engine::Animator::ParameterId(punchKey),      engine::Animator::ParameterId(isRun),
                   engine::Animator::ParameterId(blendSpeedKey), engine::Animator::ParameterId(blendJumpKey),
                   engine::Animator::ParameterId(blendPunchKey), engine::Animator::ParameterId(blendDieKey)};
    int lastKeyId_ = engine::Animator::ParameterId(lastKey);

    bool isJump = false;
    bool isPunching = false;
    tween::Tween jumpTween_;
    // Stands in for the jump's time when no model is loaded, so the flags behave the same.
    engine::Ref<engine::GameObject> jumpProxy_;
    engine::Scene::TimerId landingTimer_ = 0;
};

}  // namespace game
