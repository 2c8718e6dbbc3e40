#pragma once
// Decides what happens when the hero meets the things on the road, by comparing road
// distances on every physics step of a run: walls (trap, contact, punch), coins and the key.
// Also books the run's start and end and credits coins, fury and task progress.
#include <optional>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "game/levels/ObstacleDTO.h"
#include "game/profile/HeroType.h"

namespace game {

class DependencyContainer;
class PlayerStorage;
class GameStorage;
class CurrentLevel;
class PlayerAnimator;
class PathFollower;
class CoinBehaviour;
class ObstaclePrefabData;

class PlayerInteraction : public engine::Component {
public:
    DependencyContainer* dependencyContainer = nullptr;  // authored
    PlayerStorage* playerStorageSO = nullptr;            // authored
    GameStorage* gameStorageSO = nullptr;                // authored
    CurrentLevel* currentLevel = nullptr;                // authored
    engine::Ref<PlayerAnimator> playerAnimator;          // authored
    engine::Ref<engine::GameObject> skinContainer;       // the model root, set at every model load
    engine::Ref<PathFollower> pathFollower;
    ObstacleDTO currentObstacle;
    int wallIndex = 0;
    engine::Ref<CoinBehaviour> currentCoin;
    int coinIndex = 0;
    engine::Ref<ObstaclePrefabData> obstacleForPuchDestroy;
    std::optional<float> distanceToFirstUndestroyableWall;
    bool tutorChecked = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void OnApplicationPause(bool paused) override;

    void Init();
    void SetDefaults();
    void OnStartLvl();
    void OnGameWin();
    void OnGameSkipped();
    void OnGameLose();
    void ReactAtNewHero(HeroType heroType);

    // Handlers the hub subscribes.
    void AddMoneyForPickup();
    void AddMoney();
    void AddMoneyUndestroyable();
    void AddFury();

    /// Starts the punch hit: 200 ms later the remembered wall breaks unless a jump came.
    void HandlePunchTask();
    /// Seconds the hero needs at its speed to reach the wall record after the current one;
    /// none when the current record is the last.
    std::optional<float> GetAdditionalTime() const;
    /// Raises ShowTutor once per run, 5 units before the first undestroyable wall.
    void TutorCheck();

    // The three tests of one physics step (public for tests and tools).
    void WallTest();
    void CoinTest();
    void KeyTest();

    /// The hero's model stands below the height that counts as the air.
    bool IsOnGround() const;
    /// FinishBonusLVL raised in this run (it is raised once per run).
    bool FinishBonusRaised() const { return finishBonusRaised_; }

private:
    float Distance() const;
    bool InFury() const;
    bool IsJumping() const;
    bool IsPunchingNow() const;
    void Advance();
    void NextCoin();
    void Save();
    glm::vec3 ModelPosition() const;

    bool finishBonusRaised_ = false;
};

}  // namespace game
