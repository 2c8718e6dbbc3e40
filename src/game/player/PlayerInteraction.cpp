/*
 * Tests the hero against the level's walls, coins, key and tutorial point on each fixed step of a
 * run, and turns the results into events, pickups, pay and fury. Walls and coins are taken one at
 * a time in list order, through an index and a current item that SetDefaults winds back to the
 * start. Walls and grounded pickups go by road distance, while jump pickups and the key go by the
 * model's world position. The profile is saved on pause, disable and destroy.
 */
#include "game/player/PlayerInteraction.h"

#include <glm/gtx/norm.hpp>

#include "engine/Scene.h"
#include "game/core/DependencyContainer.h"
#include "game/core/GameManager.h"
#include "game/core/GameStorage.h"
#include "game/core/Observer.h"
#include "game/levels/CoinBehaviour.h"
#include "game/levels/CurrentLevel.h"
#include "game/levels/Key.h"
#include "game/levels/ObstaclePrefabData.h"
#include "game/player/PathFollower.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/RunAnalytics.h"
#include "game/profile/PlayerStorage.h"
#include "game/profile/Saturate.h"

namespace game {

void PlayerInteraction::Awake() {
    if (!pathFollower)
        if (engine::GameObject* go = gameObject()) pathFollower = go->GetComponent<PathFollower>();
    if (dependencyContainer) dependencyContainer->PlayerInteraction = this;
    // Subscribed here and released in OnDestroy, apart from the other events, so RunGame also
    // reaches the component while it is disabled.
    GameManager::RunGame.Subscribe(this, &PlayerInteraction::Init);
}

void PlayerInteraction::OnEnable() {
    Observer::GamePreview.Subscribe(this, &PlayerInteraction::SetDefaults);
    Observer::SetDefaults.Subscribe(this, &PlayerInteraction::SetDefaults);
    Observer::SkipLevel.Subscribe(this, &PlayerInteraction::OnGameSkipped);
    Observer::GameWin.Subscribe(this, &PlayerInteraction::OnGameWin);
    Observer::StartLvl.Subscribe(this, &PlayerInteraction::OnStartLvl);
    Player::GetNewHeroAction.Subscribe(this, &PlayerInteraction::ReactAtNewHero);
}

void PlayerInteraction::OnDisable() {
    Observer::GamePreview.Unsubscribe(this, &PlayerInteraction::SetDefaults);
    Observer::SetDefaults.Unsubscribe(this, &PlayerInteraction::SetDefaults);
    Observer::SkipLevel.Unsubscribe(this, &PlayerInteraction::OnGameSkipped);
    Observer::GameWin.Unsubscribe(this, &PlayerInteraction::OnGameWin);
    Observer::StartLvl.Unsubscribe(this, &PlayerInteraction::OnStartLvl);
    Player::GetNewHeroAction.Unsubscribe(this, &PlayerInteraction::ReactAtNewHero);
    Save();
}

void PlayerInteraction::OnDestroy() {
    GameManager::RunGame.Unsubscribe(this, &PlayerInteraction::Init);
    Save();
}

void PlayerInteraction::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void PlayerInteraction::Save() {
    if (playerStorageSO) playerStorageSO->SavePlayer();
}

void PlayerInteraction::Init() {
    if (dependencyContainer) pathFollower = dependencyContainer->PathFollower;
    SetDefaults();
}

float PlayerInteraction::Distance() const {
    const PathFollower* f = pathFollower.Get();
    return f ? f->DistanceTravelled() : 0.f;
}

bool PlayerInteraction::InFury() const { return playerStorageSO && playerStorageSO->ConcretePlayer().isFury; }

bool PlayerInteraction::IsJumping() const {
    const PlayerAnimator* a = playerAnimator.Get();
    return a && a->IsJump();
}

bool PlayerInteraction::IsPunchingNow() const {
    const PlayerAnimator* a = playerAnimator.Get();
    return a && a->IsPunching();
}

glm::vec3 PlayerInteraction::ModelPosition() const {
    if (skinContainer) return skinContainer->transform().position();
    return transform().position();
}

bool PlayerInteraction::IsOnGround() const {
    // Height decides, not the jump flag, so the parts of a jump below 0.5 still count as ground.
    // Without a model the flag stands in.
    if (skinContainer) return skinContainer->transform().position().y < 0.5f;
    return !IsJumping();
}

void PlayerInteraction::SetDefaults() {
    currentCoin.Reset();
    wallIndex = 0;
    coinIndex = 0;
    if (!currentLevel) return;
    // A level without walls gets a blank ObstacleDTO, whose empty reference makes WallTest return
    // at once.
    currentObstacle = currentLevel->obstacles.empty() ? ObstacleDTO{} : currentLevel->obstacles.front();
    if (!currentLevel->coins.empty()) currentCoin = currentLevel->coins.front();
}

void PlayerInteraction::FixedUpdate() {
    if (GameManager::GameState != GameState::InGame) return;
    WallTest();
    // A loss in the wall test ends the run at once.
    if (GameManager::GameState != GameState::InGame) return;
    CoinTest();
    KeyTest();
    TutorCheck();
}

void PlayerInteraction::WallTest() {
    ObstaclePrefabData* wall = currentObstacle.obstacle.Get();
    if (!wall) return;
    // Nothing below moves the hero before the wall's outcome: one read of the distance.
    const float distance = Distance();
    // Negative before the wall and positive past it: at distance 48 with a wall at 50, d is -2.
    const float d = distance - currentObstacle.distanceFromStart;
    if (d > wall->DistanceToTriggerTrap() && !wall->IsTriggered() &&
        currentObstacle.walltype == WallType::Undestroyable)
        wall->TriggerTrap();

    if (d > wall->DistanceToDie() && !wall->IsDestroyed()) {
        // The wall can act until 0.1 past its place. At 50.2 for a wall at 50 the hero is through,
        // and the next wall becomes current.
        if (static_cast<double>(d) > 0.1) {
            Advance();
            return;
        }
        // Tested before the wall's type, so fury breaks even an undestroyable wall, whether the
        // hero runs or jumps.
        if (InFury()) {
            if (wall->WallType() == WallType::Undestroyable)
                Observer::UndestroyabelWallDestroyed.Raise();
            else
                Observer::DestroyabelWallDestroyed.Raise();
            wall->HandleBasicDestroy();
            Advance();
            return;
        }
        if (wall->WallType() == WallType::Undestroyable) {
            // An airborne hero gets no verdict yet and the wall stays current, so coming down
            // before it is passed still loses the run.
            if (IsOnGround()) {
                // Counted before GameLost goes out, so its handlers find the progress up to date.
                if (currentLevel) currentLevel->CountProgress(distance);
                Observer::GameLost.Raise();
            }
            return;
        }
        // A wall that is not up breaks from the ground, one that is up breaks by jumping.
        // Otherwise it stays whole and current, and is tested again on the next step without a
        // loss.
        const bool breaks = (!wall->IsUp() && IsOnGround()) || (wall->IsUp() && IsJumping());
        if (breaks) {
            Observer::DestroyabelWallDestroyed.Raise();
            wall->HandleBasicDestroy();
            Advance();
        }
        return;
    }

    if (currentObstacle.walltype == WallType::Destroyable && d > wall->DistanceToTriggerPunch() &&
        !wall->IsDestroyed() && !InFury() && !IsJumping() && !IsPunchingNow() && !wall->IsUp()) {
        // Remembered because HandlePunchTask breaks the wall after a delay, when currentObstacle
        // may already be another one.
        obstacleForPuchDestroy = wall;
        if (PlayerAnimator* a = playerAnimator.Get()) a->SetPunchAnimation();
    }
}

void PlayerInteraction::Advance() {
    // With three walls the index goes 0, 1, 2 and then 3, where currentObstacle stays on the last
    // wall. WallTest can therefore come here again, and finishBonusRaised_ holds the bonus end to
    // one raise until OnStartLvl clears it.
    wallIndex += 1;
    if (currentLevel && wallIndex >= 0 && wallIndex < static_cast<int>(currentLevel->obstacles.size())) {
        currentObstacle = currentLevel->obstacles[static_cast<std::size_t>(wallIndex)];
        return;
    }
    // Past the last wall: its handlers expect the bonus end once per run.
    if (playerStorageSO && playerStorageSO->ConcretePlayer().IsBonusLVL() && !finishBonusRaised_) {
        finishBonusRaised_ = true;
        Observer::FinishBonusLVL.Raise();
    }
}

void PlayerInteraction::HandlePunchTask() {
    // The conditions are read when the timer fires. In those 0.2 seconds the hero may have jumped
    // or WallTest may have broken the wall, and a second Advance for the same wall would skip the
    // next one.
    scene().AddTimer(0.2f, *this, [this] {
        if (IsJumping()) return;
        ObstaclePrefabData* wall = obstacleForPuchDestroy.Get();
        if (!wall || wall->WallType() != WallType::Destroyable || wall->IsDestroyed()) return;
        Observer::DestroyabelWallDestroyed.Raise();
        wall->HandleBasicDestroy();
        Advance();
    });
}

std::optional<float> PlayerInteraction::GetAdditionalTime() const {
    if (!currentLevel) return std::nullopt;
    // The target is the wall after the current one. If it stands at 40 and the hero is at 30
    // running 5 units a second, the result is 2 seconds. There is no value without a later wall,
    // or at zero speed, which would divide by zero.
    const std::size_t next = static_cast<std::size_t>(wallIndex) + 1;
    if (wallIndex < 0 || next >= currentLevel->obstacles.size()) return std::nullopt;
    const PathFollower* f = pathFollower.Get();
    if (!f || f->RunningSpeed() <= 0.f) return std::nullopt;
    return (currentLevel->obstacles[next].distanceFromStart - f->DistanceTravelled()) / f->RunningSpeed();
}

void PlayerInteraction::NextCoin() {
    coinIndex += 1;
    if (currentLevel && coinIndex < static_cast<int>(currentLevel->coins.size()))
        currentCoin = currentLevel->coins[static_cast<std::size_t>(coinIndex)];
}

void PlayerInteraction::CoinTest() {
    CoinBehaviour* coin = currentCoin.Get();
    if (!coin || coin->IsPickedUp()) return;
    // For a coin at 20, c is -0.3 at distance 19.7, where the pickup begins, and 0.1 at 20.1,
    // where the coin counts as missed and the next one takes its place.
    const float c = Distance() - coin->DistanceFromStart;
    const double cd = c;
    if (cd >= 0.1) {
        NextCoin();
        return;
    }
    // Comes before the jump test, so in fury a coin is taken at any height.
    if (cd >= -0.3 && InFury()) {
        coin->PickUp();
        NextCoin();
        return;
    }
    if (IsJumping()) {
        // Compares squares to spare the root: 1.21 is a reach of 1.1 units. Out of reach, the coin
        // stays current until it is passed.
        if (glm::distance2(ModelPosition(), coin->transform().position()) < 1.21f) {
            coin->PickUp();
            NextCoin();
        }
        return;
    }
    if (cd >= -0.3) {
        coin->PickUp();
        NextCoin();
    }
}

void PlayerInteraction::KeyTest() {
    if (!currentLevel) return;
    Key* key = currentLevel->key.Get();
    if (!key || key->IsPickedUp()) return;
    const float s = glm::distance2(key->transform().position(), ModelPosition());
    // Squared reaches again: 2.1 units in fury, 1.7 otherwise.
    if (s < (InFury() ? 4.41f : 2.89f)) key->PickUp();
}

void PlayerInteraction::TutorCheck() {
    if (!distanceToFirstUndestroyableWall || tutorChecked) return;
    // With the first such wall at 30, the event goes out once the hero is beyond 25; tutorChecked
    // then blocks it for the rest of the run.
    if (Distance() > *distanceToFirstUndestroyableWall - 5.f) {
        Observer::ShowTutor.Raise();
        tutorChecked = true;
    }
}

void PlayerInteraction::OnStartLvl() {
    // Raised first, because its handlers put the model and the indices back, and the run pose set
    // below must come out on top.
    Observer::SetDefaults.Raise();
    finishBonusRaised_ = false;
    if (playerStorageSO) playerStorageSO->ConcretePlayer().currency.ClearTMPCurrency();
    if (PlayerAnimator* a = playerAnimator.Get()) a->SetRunAnimation();
    if (skinContainer) {
        engine::Transform& model = skinContainer->transform();
        // Undoes the menu pose: the model faces along this object again and stands at height 0,
        // centred on it.
        model.localRotation = glm::quat(1.f, 0.f, 0.f, 0.f);
        const glm::vec3 here = transform().position();
        model.SetPosition(glm::vec3(here.x, 0.f, here.z));
    }
    if (playerStorageSO) {
        Player& p = playerStorageSO->ConcretePlayer();
        p.numberOfAllAttempt = SaturatingAdd(p.numberOfAllAttempt, 1);
    }
    distanceToFirstUndestroyableWall =
        currentLevel ? currentLevel->GetDistanceToFirstUndestroyableWall() : std::optional<float>{};
    tutorChecked = false;
}

void PlayerInteraction::OnGameWin() {
    Observer::SetDefaults.Raise();
    if (PlayerAnimator* a = playerAnimator.Get()) a->SetVictoryAnimation();
    if (skinContainer) {
        engine::Transform& model = skinContainer->transform();
        const glm::vec3 here = transform().position();
        // Set after the defaults, so the win pose remains: 0.2 above the ground and a quarter turn
        // about the vertical.
        model.SetPosition(glm::vec3(here.x, 0.2f, here.z));
        model.SetLocalEulerAngles(glm::vec3(0.f, 90.f, 0.f));
    }
    if (!currentLevel || !playerStorageSO) return;
    const Player& p = playerStorageSO->ConcretePlayer();
    // EndType picks the report, and a value other than these two sends none. A win reports a fixed
    // progress of 100, a skip the progress counted so far.
    if (currentLevel->EndType == LevelResult::skipped)
        RunAnalytics::LevelSkipped(p, currentLevel->timePlayed, currentLevel->progress);
    else if (currentLevel->EndType == LevelResult::win)
        RunAnalytics::LevelFinish(p, LevelResult::win, currentLevel->timePlayed, 100);
}

void PlayerInteraction::OnGameSkipped() {
    // Marked before the event goes out, so a handler that reads EndType already sees the skip.
    if (currentLevel) currentLevel->EndType = LevelResult::skipped;
    Observer::SetDefaults.Raise();
    if (currentLevel && playerStorageSO)
        RunAnalytics::LevelSkipped(playerStorageSO->ConcretePlayer(), currentLevel->timePlayed, currentLevel->progress);
}

void PlayerInteraction::OnGameLose() {
    Observer::SetDefaults.Raise();
    if (PlayerAnimator* a = playerAnimator.Get()) a->SetDieAnimation();
    if (currentLevel && playerStorageSO)
        RunAnalytics::LevelFinish(playerStorageSO->ConcretePlayer(), LevelResult::lose, currentLevel->timePlayed,
                                  currentLevel->progress);
}

void PlayerInteraction::ReactAtNewHero(HeroType heroType) {
    if (playerStorageSO) playerStorageSO->TaskExecution(heroType, 1);
}

void PlayerInteraction::AddMoneyForPickup() {
    if (!playerStorageSO || !gameStorageSO) return;
    const int cost = gameStorageSO->GameBaseParameters().CoinPickupCost();
    playerStorageSO->ConcretePlayer().currency.AddTMPCurrency(cost);
    // Collect advances by the amount paid, not by one pickup: a cost of 5 counts as 5.
    playerStorageSO->TaskExecution(TaskType::Collect, cost);
}

void PlayerInteraction::AddMoney() {
    if (!playerStorageSO || !gameStorageSO) return;
    const int pay = gameStorageSO->GameBaseParameters().Destroyable();
    // The pay goes to the temporary currency that OnStartLvl clears. One broken wall moves two
    // tasks, Collect by the pay and Destroy by one.
    playerStorageSO->ConcretePlayer().currency.AddTMPCurrency(pay);
    playerStorageSO->TaskExecution(TaskType::Collect, pay);
    playerStorageSO->TaskExecution(TaskType::Destroy, 1);
}

void PlayerInteraction::AddMoneyUndestroyable() {
    if (!playerStorageSO || !gameStorageSO) return;
    const int pay = gameStorageSO->GameBaseParameters().UnDestroyable();
    playerStorageSO->ConcretePlayer().currency.AddTMPCurrency(pay);
    playerStorageSO->TaskExecution(TaskType::Collect, pay);
    playerStorageSO->TaskExecution(TaskType::Destroy, 1);
}

void PlayerInteraction::AddFury() {
    if (!playerStorageSO) return;
    Player& p = playerStorageSO->ConcretePlayer();
    if (p.isFury) return;
    p.furyCurrentValue += 1;
    // Equality makes fury start on one exact call: with a trigger value of 5, the fifth. Calls
    // during fury return above and add nothing, and the count goes back to 0 in
    // PlayerBehaviour::SetDefaults.
    if (p.furyCurrentValue == p.furyTriggerValue) {
        if (PlayerAnimator* a = playerAnimator.Get()) a->ResetLastTrigger();
        Observer::FuryStart.Raise();
    }
}

}  // namespace game
