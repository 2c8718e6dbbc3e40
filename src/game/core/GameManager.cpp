#include "game/core/GameManager.h"

#include "game/core/DependencyContainer.h"
#include "game/core/Observer.h"
#include "game/levels/LevelGenerator.h"
#include "game/profile/PlayerStorage.h"

namespace game {

void GameManager::Awake() {
    if (dependencyContainer) dependencyContainer->GameManager = this;
    GameState = game::GameState::InMenu;
}

void GameManager::OnEnable() {
    Observer::PrepareLvl.Subscribe(this, &GameManager::OnPrepareLvl);
    Observer::StartLvl.Subscribe(this, &GameManager::OnStartLvl);
    Observer::GameWin.Subscribe(this, &GameManager::OnGameWin);
    Observer::GameLost.Subscribe(this, &GameManager::OnGameLost);
    Observer::SkipLevel.Subscribe(this, &GameManager::OnGameWin);
}

void GameManager::OnDisable() {
    Observer::PrepareLvl.Unsubscribe(this, &GameManager::OnPrepareLvl);
    Observer::StartLvl.Unsubscribe(this, &GameManager::OnStartLvl);
    Observer::GameWin.Unsubscribe(this, &GameManager::OnGameWin);
    Observer::GameLost.Unsubscribe(this, &GameManager::OnGameLost);
    Observer::SkipLevel.Unsubscribe(this, &GameManager::OnGameWin);
}

void GameManager::Start() {
    if (runGameRaised_ > 0) return;
    if (dependencyContainer) levelGenerator = dependencyContainer->LevelGenerator;
    if (LevelGenerator* gen = levelGenerator.Get()) {
        gen->CleanLvl();
        if (playerStorage) gen->GenerateLevel(playerStorage->ConcretePlayer().playerCurrentLevel);
    }
    ++runGameRaised_;
    RunGame.Raise();
}

void GameManager::OnDestroy() { RunGame.Clear(); }

void GameManager::OnPrepareLvl() {
    LevelGenerator* gen = levelGenerator.Get();
    if (gen && playerStorage) gen->GenerateLevel(playerStorage->ConcretePlayer().playerCurrentLevel);
}

void GameManager::OnStartLvl() { GameState = game::GameState::InGame; }
void GameManager::OnGameWin() { GameState = game::GameState::InMenu; }
void GameManager::OnGameLost() { GameState = game::GameState::InMenu; }

}  // namespace game
