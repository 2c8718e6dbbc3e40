#pragma once
// Carries the hero along the level's road: one travelled distance, advanced by the running
// speed every frame of a run; raises the win at the finish.
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "path/EndOfPathInstruction.h"

namespace path {
class RoadPath;
}

namespace game {

class DependencyContainer;
class CurrentLevel;
class PlayerStorage;

class PathFollower : public engine::Component {
public:
    path::EndOfPathInstruction pathEndRule = path::EndOfPathInstruction::Stop;
    DependencyContainer* dependencyContainer = nullptr;  // authored
    CurrentLevel* currentLevel = nullptr;                // authored
    PlayerStorage* playerStorage = nullptr;              // authored
    engine::Ref<engine::GameObject> cameraTarget;        // authored child points
    engine::Ref<engine::GameObject> previewPos;
    engine::Ref<engine::GameObject> cameraLookDirection;
    engine::Ref<engine::GameObject> skinContainer;  // the model root, set at every model load
    float speed = 5.f;
    engine::Ref<path::RoadPath> pathCreator;  // taken from the container on RunGame (or authored)
    glm::vec3 tempRot{0.f};
    glm::vec3 previewRotation{0.f, 90.f, 0.f};
    float startLevelDistance = 1.f;
    bool startLevellSended = false;

    float DistanceTravelled() const { return distanceTravelled; }
    /// Road units a second the hero covers now: speed, times the Game speed assist.
    float RunningSpeed() const;
    engine::Transform* SkinContainer() const { return skinContainer ? &skinContainer->transform() : nullptr; }
    engine::Transform* CameraTarget() const { return cameraTarget ? &cameraTarget->transform() : nullptr; }
    engine::Transform* PreviewPos() const { return previewPos ? &previewPos->transform() : nullptr; }
    engine::Transform* CameraLookDirection() const {
        return cameraLookDirection ? &cameraLookDirection->transform() : nullptr;
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void Init();
    void OnFuryStarted();
    void OnFuryEnded();
    void OnGameWin();
    void ResetPos();
    void OnGameSkipped();
    void OnPathChanged();

    /// Moves the hero to a road distance at once (tools and tests).
    void SetDistanceTravelled(float d) { distanceTravelled = d; }

private:
    void SubscribePath(path::RoadPath* p);
    void ReportLevelStart();

    float distanceTravelled = 0.f;
    engine::Ref<path::RoadPath> subscribedPath_;
};

}  // namespace game
