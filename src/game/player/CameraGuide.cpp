/*
 * Puts the camera where the state of play wants it. Two flags decide what LateUpdate does: InGame
 * follows the hero's anchor, menuView_ keeps the preview pose, and with both clear the camera is
 * left to the loss move or the win pose. Game events switch the flags and set movingSpeed, which
 * Follow turns into the position lag. Init has to run before a level is prepared, since it fetches
 * the hero's points from PathFollower and records the pose a run starts from.
 */
#include "game/player/CameraGuide.h"

#include <algorithm>
#include <cmath>

#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/core/DependencyContainer.h"
#include "game/core/GameManager.h"
#include "game/core/GameStorage.h"
#include "game/core/Observer.h"
#include "game/player/PathFollower.h"
#include "game/profile/PlayerStorage.h"
#include "tween/Tweens.h"

namespace game {

namespace {
// Gives the signed shorter turn in degrees: from 350 to 10 the difference is -340, which becomes
// +20, so the camera does not swing the long way round.
float DeltaAngle(float current, float target) {
    float d = target - current;
    // fmod leaves a value below 360 as it is (both angles are Euler angles in [0, 360)).
    if (!(std::fabs(d) < 360.f)) d = std::fmod(d, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return d;
}
engine::Ref<engine::GameObject> ObjectOf(engine::Transform* t) {
    return t ? engine::Ref<engine::GameObject>(t->gameObject()) : engine::Ref<engine::GameObject>();
}
}  // namespace

CameraGuide::Spring CameraGuide::SpringFor(float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    return {smoothTime, omega, 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x)};
}

float CameraGuide::SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                                   float dt) {
    return SmoothDampAngle(current, target, velocity, SpringFor(smoothTime, dt), maxSpeed, dt);
}

float CameraGuide::SmoothDampAngle(float current, float target, float& velocity, const Spring& spring, float maxSpeed,
                                   float dt) {
    // The target is moved to within half a turn of current, so it and the result may leave [0,
    // 360). From 350 towards 10 at rest, with 0.3 s of smoothing and a 0.02 s frame, the target
    // becomes 370 and the result about 350.16.
    target = current + DeltaAngle(current, target);
    const float omega = spring.omega, decay = spring.decay;
    float change = current - target;
    // Limits the gap the spring sees, and so its speed: 360 degrees per second over 0.3 s allows a
    // gap of 108 degrees.
    const float maxChange = maxSpeed * spring.smoothTime;
    change = std::clamp(change, -maxChange, maxChange);
    const float goal = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = goal + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.f) == (out > target)) {
        out = target;
        velocity = dt > 0.f ? (out - target) / dt : 0.f;
    }
    return out;
}

void CameraGuide::Awake() {
    if (dependencyContainer) dependencyContainer->CameraGuide = this;
    GameManager::RunGame.Subscribe(this, &CameraGuide::Init);
}

void CameraGuide::OnEnable() {
    PlayerStorage::PlayerLoaded.Subscribe(this, &CameraGuide::SetConfig);
    Observer::SetDefaults.Subscribe(this, &CameraGuide::SetConfig);
    // Two handlers share the win: one ends the following and the fury speed, the other takes the
    // pose. Neither touches what the other sets up, so their order does not matter.
    Observer::GameWin.Subscribe(this, &CameraGuide::OnGameFinished);
    Observer::GameWin.Subscribe(this, &CameraGuide::OnGameWin);
    Observer::PrepareLvl.Subscribe(this, &CameraGuide::OnPrepareLvl);
    Observer::GameLost.Subscribe(this, &CameraGuide::OnGameLoose);
    Observer::GamePreview.Subscribe(this, &CameraGuide::SetMainMenuView);
    Observer::FuryStart.Subscribe(this, &CameraGuide::OnFuryStart);
    Observer::FuryEnd.Subscribe(this, &CameraGuide::OnFuryEnd);
}

void CameraGuide::OnDisable() {
    GameManager::RunGame.Unsubscribe(this, &CameraGuide::Init);
    PlayerStorage::PlayerLoaded.Unsubscribe(this, &CameraGuide::SetConfig);
    Observer::SetDefaults.Unsubscribe(this, &CameraGuide::SetConfig);
    Observer::GameWin.Unsubscribe(this, &CameraGuide::OnGameFinished);
    Observer::GameWin.Unsubscribe(this, &CameraGuide::OnGameWin);
    Observer::PrepareLvl.Unsubscribe(this, &CameraGuide::OnPrepareLvl);
    Observer::GameLost.Unsubscribe(this, &CameraGuide::OnGameLoose);
    Observer::GamePreview.Unsubscribe(this, &CameraGuide::SetMainMenuView);
    Observer::FuryStart.Unsubscribe(this, &CameraGuide::OnFuryStart);
    Observer::FuryEnd.Unsubscribe(this, &CameraGuide::OnFuryEnd);
}

// Falls back to this component's own transform, so callers get a non-null pointer even when no
// camera is assigned.
engine::Transform* CameraGuide::CameraTransform() const {
    if (engine::Camera* cam = myCamera.Get()) return &cam->transform();
    return &transform();
}

float CameraGuide::BasicSpeed() const { return playerStorage ? playerStorage->ConcretePlayer().basicSpeed : 5.f; }

void CameraGuide::Init() {
    PathFollower* follower = dependencyContainer ? dependencyContainer->PathFollower.Get() : nullptr;
    if (follower) {
        previewTransform = ObjectOf(follower->PreviewPos());
        cameraTarget = ObjectOf(follower->CameraTarget());
        skinContainer = ObjectOf(follower->SkinContainer());
        lookDirection = ObjectOf(follower->CameraLookDirection());
    }
    if (cameraTarget) {
        // The anchor's pose at this moment is where OnPrepareLvl starts each run, and its height
        // is the base height Follow keeps.
        inGamePos = cameraTarget->transform().position();
        inGameRot = cameraTarget->transform().rotation();
    }
    SetMainMenuView();
}

void CameraGuide::SetMainMenuView() {
    lossTween_.Kill();
    InGame = false;
    menuView_ = true;
    menuHeld_ = false;
    PlaceAtPreview();
}

// Takes the pose one last time before freezing it. A repeated call returns early, so a point that
// has since turned with the hero cannot shift the held view.
void CameraGuide::HoldMenuView() {
    if (!menuView_ || menuHeld_) return;
    PlaceAtPreview();
    menuHeld_ = true;
}

void CameraGuide::PlaceAtPreview() {
    if (!previewTransform) return;
    // The point's world pose: in front of the hero and turned back at it, whatever the
    // hero's facing. Kept from LateUpdate, as the hero is put back after this handler.
    const engine::Transform& point = previewTransform->transform();
    engine::Transform* cam = CameraTransform();
    cam->SetPosition(point.position());
    cam->SetRotation(point.rotation());
}

// Renews the speed and the points on the hero, but leaves lookDirection and the recorded start
// pose as Init set them. The speed is set even when there is no follower.
void CameraGuide::SetConfig() {
    movingSpeed = BasicSpeed();
    PathFollower* follower = dependencyContainer ? dependencyContainer->PathFollower.Get() : nullptr;
    if (!follower) return;
    previewTransform = ObjectOf(follower->PreviewPos());
    cameraTarget = ObjectOf(follower->CameraTarget());
    skinContainer = ObjectOf(follower->SkinContainer());
}

void CameraGuide::OnPrepareLvl() {
    // A loss move still running would drag the camera off the start pose set below.
    lossTween_.Kill();
    menuView_ = false;
    engine::Transform* cam = CameraTransform();
    cam->SetPosition(inGamePos);
    cam->SetRotation(inGameRot);
    InGame = true;
}

void CameraGuide::LateUpdate() {
    if (InGame)
        Follow(time().deltaTime);
    else if (menuView_ && !menuHeld_)
        PlaceAtPreview();
}

void CameraGuide::Follow(float dt) {
    if (!cameraTarget) return;
    engine::Transform* cam = CameraTransform();
    const engine::Transform& anchor = cameraTarget->transform();
    // The kept angles hold while the camera still has the rotation written last frame. With a
    // parent, the local rotation is no longer the world one, so the angles are then read back each
    // frame.
    if (!followKept_ || !(cam->localRotation == followRot_) || cam->parent()) {
        currentAngles = cam->eulerAngles();
        followTilt_ = engine::Transform::FromEuler(glm::vec3(currentAngles.x, 0.f, currentAngles.z));
    }
    targetAngles.y = engine::Transform::EulerYaw(anchor.rotation());
    // The spring's rate and decay depend on the frame time alone: kept while it stays the same.
    if (!springKept_ || engine::math::Bits(dt) != engine::math::Bits(springDt_)) {
        spring_ = SpringFor(0.3f, dt);
        springDt_ = dt;
        springKept_ = true;
    }
    float yaw = SmoothDampAngle(currentAngles.y, targetAngles.y, eulervelocity, spring_, rotationSpeed, dt);
    // Kept in [0, 360) as a read-back would give it.
    if (yaw < 0.f) yaw += 360.f;
    // A separate test rather than an else: a tiny negative yaw plus 360 can round to exactly 360
    // in float, and this turns it into 0.
    if (yaw >= 360.f) yaw -= 360.f;
    currentAngles.y = yaw;
    // Only the yaw moves: its half-angle turn about y before the kept pitch and roll.
    float sine, cosine;
    engine::math::SinCos(glm::radians(yaw) * 0.5f, sine, cosine);
    const glm::vec3 a = anchor.position();
    const float lift = skinContainer ? skinContainer->transform().position().y : 0.f;
    // Height comes from the recorded start pose plus the skin container's own height, so the
    // camera rises with the hero's model and not with the anchor.
    desiredPos = glm::vec3(a.x, inGamePos.y + lift, a.z);
    cam->SetRotation(glm::quat(cosine, 0.f, sine, 0.f) * followTilt_);
    // Read back from the transform, so that next frame's exact comparison is with the value it
    // really holds.
    followRot_ = cam->localRotation;
    followKept_ = true;
    // Covers a share of the remaining gap: speed 5 and a 0.02 s frame close a tenth of it. The
    // clamp makes a long frame land on the goal instead of passing it.
    cam->SetPosition(glm::mix(cam->position(), desiredPos, std::clamp(movingSpeed * dt, 0.f, 1.f)));
}

void CameraGuide::OnFuryStart() {
    if (playerStorage) {
        const Player& p = playerStorage->ConcretePlayer();
        furyMovingSpeed = p.basicSpeed + p.furySpeed;
    }
    StartCoroutine(FurySpeedUp());
}

// Raises movingSpeed evenly over timeToLerp seconds: from 5 to 10 in 2 s, it is 6.25 after 0.5 s.
// The clamp ends the rise at the fury speed.
engine::Routine CameraGuide::FurySpeedUp() {
    while (timeLerped < timeToLerp) {
        timeLerped += time().deltaTime;
        const float basic = BasicSpeed();
        movingSpeed = basic + (furyMovingSpeed - basic) * std::clamp(timeLerped / timeToLerp, 0.f, 1.f);
        co_await engine::NextFrame{};
    }
}

void CameraGuide::OnFuryEnd() {
    // Without this reset the next FurySpeedUp would find its time used up and leave the speed at
    // the basic one.
    timeLerped = 0.f;
    movingSpeed = BasicSpeed();
}

void CameraGuide::OnGameLoose() {
    InGame = false;
    menuView_ = false;
    engine::Transform* cam = CameraTransform();
    const glm::vec3 p = cam->position();
    const float ui = gameStorageSO ? gameStorageSO->GameBaseParameters().TimeToInteractUI() : 0.3f;
    lossTween_.Kill();
    // Moves one unit along -x to height 2.5, in 0.9 s with the fallback of 0.3. Both flags are
    // already clear, so LateUpdate does not write over it.
    lossTween_ = tween::Move(*cam, glm::vec3(p.x - 1.f, 2.5f, p.z), 3.f * ui);
    // Stopped before OnFuryEnd, so that no speed ramp overwrites the basic speed it restores.
    StopAllCoroutines();
    OnFuryEnd();
}

void CameraGuide::OnGameFinished() {
    InGame = false;
    menuView_ = false;
    StopAllCoroutines();
    OnFuryEnd();
}

void CameraGuide::OnGameWin() { WinPose(); }
// Called by PathFollower once the hero stands at the finish: the preview point has moved with him,
// so the pose is taken again.
void CameraGuide::OnGameWinAfterRewarded() { WinPose(); }

// Takes just the position from the preview point; the rotation comes from looking at
// lookDirection, and stays as it was if that is absent.
void CameraGuide::WinPose() {
    menuView_ = false;
    if (!previewTransform) return;
    lossTween_.Kill();
    engine::Transform* cam = CameraTransform();
    cam->SetPosition(previewTransform->transform().position());
    if (lookDirection) cam->LookAt(lookDirection->transform().position());
}

}  // namespace game
