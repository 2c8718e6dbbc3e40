/*
 * Carries the hero along the road by a single number, distanceTravelled. Update advances it during
 * a run, places the hero at the matching road pose and raises GameWin just before the finish.
 * ResetPos sets it back to the start, OnGameWin moves it to the finish, and a change of the road
 * recomputes it from where the hero stands. Fury events change the speed that feeds it.
 */
#include "game/player/PathFollower.h"

#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/core/DependencyContainer.h"
#include "game/core/GameManager.h"
#include "game/core/Observer.h"
#include "game/levels/CurrentLevel.h"
#include "game/player/CameraGuide.h"
#include "game/player/RunAnalytics.h"
#include "game/profile/PlayerStorage.h"
#include "game/profile/Saturate.h"
#include "path/RoadPath.h"

namespace game {

namespace {
// The caller's euler receives the full angles, roll included; just the returned rotation is
// without roll.
glm::quat DropRoll(const glm::quat& q, glm::vec3& euler) {
    euler = engine::Transform::ToEuler(q);
    return engine::Transform::FromEuler(glm::vec3(euler.x, euler.y, 0.f));
}
}  // namespace

void PathFollower::Awake() {
    // Published here so that others, such as CameraGuide::Init, can reach the hero's points
    // through the container.
    if (playerStorage) playerStorage->PathFollower = this;
    if (dependencyContainer) dependencyContainer->PathFollower = this;
    if (pathCreator) SubscribePath(pathCreator.Get());
}

void PathFollower::OnEnable() {
    GameManager::RunGame.Subscribe(this, &PathFollower::Init);
    Observer::FuryStart.Subscribe(this, &PathFollower::OnFuryStarted);
    Observer::FuryEnd.Subscribe(this, &PathFollower::OnFuryEnded);
    Observer::GameWin.Subscribe(this, &PathFollower::OnGameWin);
    Observer::PrepareLvl.Subscribe(this, &PathFollower::ResetPos);
    Observer::SkipLevel.Subscribe(this, &PathFollower::OnGameSkipped);
}

void PathFollower::OnDisable() {
    GameManager::RunGame.Unsubscribe(this, &PathFollower::Init);
    Observer::FuryStart.Unsubscribe(this, &PathFollower::OnFuryStarted);
    Observer::FuryEnd.Unsubscribe(this, &PathFollower::OnFuryEnded);
    Observer::GameWin.Unsubscribe(this, &PathFollower::OnGameWin);
    Observer::PrepareLvl.Unsubscribe(this, &PathFollower::ResetPos);
    Observer::SkipLevel.Unsubscribe(this, &PathFollower::OnGameSkipped);
}

// The road subscription is kept while the component is disabled, unlike those made in OnEnable, so
// it is released here.
void PathFollower::OnDestroy() {
    if (path::RoadPath* p = subscribedPath_.Get()) p->pathUpdated.Unsubscribe(this, &PathFollower::OnPathChanged);
    subscribedPath_.Reset();
}

// Keeps at most one road subscribed. Passing the same road again does not add the handler twice,
// and null leaves the present subscription alone.
void PathFollower::SubscribePath(path::RoadPath* p) {
    if (!p || subscribedPath_ == p) return;
    if (path::RoadPath* old = subscribedPath_.Get()) old->pathUpdated.Unsubscribe(this, &PathFollower::OnPathChanged);
    p->pathUpdated.Subscribe(this, &PathFollower::OnPathChanged);
    subscribedPath_ = p;
}

void PathFollower::Init() {
    if (dependencyContainer) pathCreator = dependencyContainer->RoadPath;
}

void PathFollower::OnFuryStarted() {
    if (!playerStorage) return;
    const Player& p = playerStorage->ConcretePlayer();
    // The hero takes the full fury speed at once, while the camera's movingSpeed climbs to the
    // same sum gradually.
    speed = p.basicSpeed + p.furySpeed;
}

void PathFollower::OnFuryEnded() {
    if (playerStorage) speed = playerStorage->ConcretePlayer().basicSpeed;
}

// GameSpeed is a percentage: a speed of 10 at 150 gives 15.
float PathFollower::RunningSpeed() const {
    return playerStorage ? speed * static_cast<float>(playerStorage->GameSpeed()) / 100.f : speed;
}

void PathFollower::Update() {
    if (GameManager::GameState != GameState::InGame) return;
    distanceTravelled = distanceTravelled + RunningSpeed() * time().deltaTime;
    // Reported once per run: the flag stays set until ResetPos clears it.
    if (!startLevellSended && distanceTravelled > -startLevelDistance) {
        ReportLevelStart();
        startLevellSended = true;
    }
    path::RoadPath* road = pathCreator.Get();
    // Without a road the distance still grows, but the hero is not moved and the finish is not
    // checked.
    if (!road) return;
    // Point and direction from one search of the road; the hero faces the direction without roll.
    const path::VertexPath::Pose pose = road->GetPoseAtDistance(distanceTravelled, pathEndRule);
    transform().SetPosition(pose.point);
    transform().SetRotation(engine::Transform::HeadingRotation(pose.direction));
    // With finishDist 120 the win comes once the distance passes 119. Progress is counted before
    // the event, because OnGameWin overwrites distanceTravelled. The event repeats next frame
    // unless GameState has left InGame by then.
    if (currentLevel && distanceTravelled > currentLevel->finishDist - 1.f) {
        currentLevel->CountProgress(distanceTravelled);
        Observer::GameWin.Raise();
    }
}

void PathFollower::ReportLevelStart() {
    if (playerStorage) RunAnalytics::LevelStart(playerStorage->ConcretePlayer());
}

void PathFollower::ResetPos() {
    if (path::RoadPath* road = pathCreator.Get()) transform().SetPosition(road->GetPointAtDistance(0.f, pathEndRule));
    transform().SetEulerAngles(previewRotation);
    distanceTravelled = 0.f;
    startLevellSended = false;
}

void PathFollower::OnGameWin() {
    if (playerStorage) {
        Player& p = playerStorage->ConcretePlayer();
        p.playerWinsAmount = SaturatingAdd(p.playerWinsAmount, 1);
    }
    // The win is raised up to a unit early, so the hero is put exactly on the finish distance
    // before his pose is read from the road.
    if (currentLevel) distanceTravelled = currentLevel->finishDist;
    if (path::RoadPath* road = pathCreator.Get()) {
        const glm::quat rot = DropRoll(road->GetRotationAtDistance(distanceTravelled), tempRot);
        transform().SetPosition(road->GetPointAtDistance(distanceTravelled, pathEndRule));
        transform().SetRotation(rot);
    }
    // Comes last, because the camera's win pose is taken from points that ride on the hero.
    if (dependencyContainer)
        if (CameraGuide* cam = dependencyContainer->CameraGuide.Get()) cam->OnGameWinAfterRewarded();
}

// A skipped level counts as a win, but neither the hero nor the camera is moved.
void PathFollower::OnGameSkipped() {
    if (playerStorage) {
        Player& p = playerStorage->ConcretePlayer();
        p.playerWinsAmount = SaturatingAdd(p.playerWinsAmount, 1);
    }
}

// A distance along the old road may mean another place on the changed one. Taking the closest
// distance to the hero's position keeps him from jumping at the next Update.
void PathFollower::OnPathChanged() {
    if (path::RoadPath* road = subscribedPath_.Get())
        distanceTravelled = road->GetClosestDistanceAlongPath(transform().position());
}

}  // namespace game
