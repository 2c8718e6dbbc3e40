#pragma once
// Moves the game camera: at the hero's preview point in the menu (its world pose, kept every
// frame, so it frames the hero however the hero was put back, and held still once the player
// turns the hero on the stage), following the hero's anchor during a run (smoothed yaw, lagged
// position, faster in fury), backing away after a loss and returning to the preview point
// after a win.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "tween/Tween.h"

namespace game {

class DependencyContainer;
class GameStorage;
class PlayerStorage;

class CameraGuide : public engine::Component {
public:
    DependencyContainer* dependencyContainer = nullptr;  // authored
    GameStorage* gameStorageSO = nullptr;                // authored
    PlayerStorage* playerStorage = nullptr;              // authored
    engine::Ref<engine::Camera> myCamera;                // authored
    engine::Ref<engine::GameObject> skinContainer;
    engine::Ref<engine::GameObject> previewTransform;
    engine::Ref<engine::GameObject> cameraTarget;
    engine::Ref<engine::GameObject> lookDirection;
    glm::vec3 inGamePos{0.f};
    glm::quat inGameRot{1.f, 0.f, 0.f, 0.f};
    glm::vec3 currentAngles{0.f};
    glm::vec3 targetAngles{0.f};  // the anchor's heading in y, the one angle followed (x and z stay 0)
    glm::vec3 desiredPos{0.f};
    float eulervelocity = 0.f;
    bool InGame = false;
    float timeToLerp = 2.f;
    float rotationSpeed = 360.f;  // authored
    float timeLerped = 0.f;
    float movingSpeed = 5.f;
    float furyMovingSpeed = 10.f;

    engine::Camera* MyCamera() const { return myCamera.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void Init();
    void SetMainMenuView();
    void SetConfig();
    void OnPrepareLvl();
    void OnFuryStart();
    void OnFuryEnd();
    void OnGameLoose();
    void OnGameFinished();
    void OnGameWin();
    void OnGameWinAfterRewarded();

    /// The following step of one frame of dt seconds (run from LateUpdate while InGame).
    void Follow(float dt);
    /// True while the camera is still backing away after a loss.
    bool IsBackingAway() const { return lossTween_.IsActive(); }
    /// True while the camera holds the menu's preview pose.
    bool InMenuView() const { return menuView_; }
    /// In the menu view: stands still where the preview point is now, until the menu view is
    /// taken again. The point rides on the hero, so a turn of the hero on the stage would
    /// carry the camera round with it.
    void HoldMenuView();

    /// Angle smoothing as a critically damped spring that turns the shorter way round.
    static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                                 float dt);

private:
    // The parts of the spring that depend on its smoothing time and the frame time only.
    struct Spring {
        float smoothTime;  // at least 0.0001
        float omega;
        float decay;
    };
    static Spring SpringFor(float smoothTime, float dt);
    static float SmoothDampAngle(float current, float target, float& velocity, const Spring& spring, float maxSpeed,
                                 float dt);

    engine::Routine FurySpeedUp();
    engine::Transform* CameraTransform() const;
    float BasicSpeed() const;
    void WinPose();
    void PlaceAtPreview();

    // Backing away after a loss; a new level or pose ends it.
    tween::Tween lossTween_;
    bool menuView_ = false;
    bool menuHeld_ = false;
    // The angles Follow turned the camera to (currentAngles) are kept with the rotation that
    // wrote them, so the next frame reads them back only when something else turned the
    // camera; followTilt_ is the fixed pitch and roll part of that rotation.
    glm::quat followRot_{1.f, 0.f, 0.f, 0.f};
    glm::quat followTilt_{1.f, 0.f, 0.f, 0.f};
    bool followKept_ = false;
    Spring spring_{};
    float springDt_ = 0.f;
    bool springKept_ = false;
};

}  // namespace game
