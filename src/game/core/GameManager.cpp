#include "game/core/GameManager.h"

#include "game/core/DependencyContainer.h"
#include "game/core/Observer.h"

namespace game {

void GameManager::Awake() {
    if (dependencyContainer) dependencyContainer->GameManager = this;
    GameState = game::GameState::InMenu;
    // Once, in Awake: the first slot stays this manager's even if its object is toggled, so
    // the level exists and the state is set before any other handler runs.
    Observer::PrepareLvl.Subscribe(this, &GameManager::OnPrepareLvl);
    Observer::StartLvl.Subscribe(this, &GameManager::OnStartLvl);
    Observer::GameWin.Subscribe(this, &GameManager::OnGameWin);
    Observer::GameLost.Subscribe(this, &GameManager::OnGameLost);
    Observer::SkipLevel.Subscribe(this, &GameManager::OnGameWin);
}

void GameManager::OnDestroy() {
    RunGame.Clear();
    Observer::PrepareLvl.Unsubscribe(this, &GameManager::OnPrepareLvl);
    Observer::StartLvl.Unsubscribe(this, &GameManager::OnStartLvl);
    Observer::GameWin.Unsubscribe(this, &GameManager::OnGameWin);
    Observer::GameLost.Unsubscribe(this, &GameManager::OnGameLost);
    Observer::SkipLevel.Unsubscribe(this, &GameManager::OnGameWin);
}

void GameManager::Start() {
    if (runGameRaised_ > 0) return;
    if (buildLevel) buildLevel(true);
    ++runGameRaised_;
    RunGame.Raise();
}

void GameManager::OnPrepareLvl() {
    if (buildLevel) buildLevel(false);
}

void GameManager::OnStartLvl() { GameState = game::GameState::InGame; }
void GameManager::OnGameWin() { GameState = game::GameState::InMenu; }
void GameManager::OnGameLost() { GameState = game::GameState::InMenu; }

}  // namespace game
